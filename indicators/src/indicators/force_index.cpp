// ForceIndex: EmaSeed(period) of (close - previous close) x volume; the first bar only stores
// the close.
#include "core/series.hpp"
#include "core/smoothing.hpp"

namespace quorva::indicators {

namespace {

class ForceIndex final : public BarSeries<ForceIndex> {
 public:
  explicit ForceIndex(std::size_t period) : ema_(period) {}

  std::optional<double> step(const Candle& bar) {
    if (!has_prev_) {
      prev_close_ = bar.close;
      has_prev_ = true;
      return std::nullopt;
    }
    const double force = (bar.close - prev_close_) * bar.volume;
    prev_close_ = bar.close;
    return ema_.push(force);
  }
  std::size_t warmup() const override { return ema_.period() + 1; }

 private:
  EmaSeed ema_;
  bool has_prev_ = false;
  double prev_close_ = 0.0;
};

}  // namespace

Built make_force_index(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<ForceIndex>(period);
}

}  // namespace quorva::indicators
