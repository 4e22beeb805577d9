// Pvi (positive volume index): 1000 on the first valid bar; afterwards, when c1 != 0 and the volume
// rises (v > vp), index = index + index x (c - c1) / c1, otherwise the index is unchanged.
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class Pvi final : public BarSeries<Pvi> {
 public:
  std::optional<double> step(const Candle& bar) {
    if (seen_ && prev_close_ != 0.0 && bar.volume > prev_volume_)
      index_ = index_ + index_ * (bar.close - prev_close_) / prev_close_;
    seen_ = true;
    prev_close_ = bar.close;
    prev_volume_ = bar.volume;
    return index_;
  }
  std::size_t warmup() const override { return 1; }

 private:
  bool seen_ = false;
  double prev_close_ = 0.0;
  double prev_volume_ = 0.0;
  double index_ = 1000.0;
};

}  // namespace

Built make_pvi() { return make<Pvi>(); }

}  // namespace quorva::indicators
