// VolumePriceTrend: the first valid bar yields 0; afterwards total += v x (c - c1) / c1, the
// term being 0 when c1 = 0.
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class VolumePriceTrend final : public BarSeries<VolumePriceTrend> {
 public:
  std::optional<double> step(const Candle& bar) {
    if (seen_ && prev_close_ != 0.0) total_ += bar.volume * (bar.close - prev_close_) / prev_close_;
    seen_ = true;
    prev_close_ = bar.close;
    return total_;
  }
  std::size_t warmup() const override { return 1; }

 private:
  bool seen_ = false;
  double prev_close_ = 0.0;
  double total_ = 0.0;
};

}  // namespace

Built make_volume_price_trend() { return make<VolumePriceTrend>(); }

}  // namespace quorva::indicators
