// TradeVolumeIndex: accumulates direction x volume, where the direction turns +1 when the close
// rises by more than the minimum tick, -1 when it falls by more, and otherwise stays (0 before
// the first such move). The first bar only stores the close. A bar that would make the index
// non-finite yields nothing and changes nothing.
#include <cmath>

#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class TradeVolumeIndex final : public BarSeries<TradeVolumeIndex> {
 public:
  explicit TradeVolumeIndex(double min_tick) : min_tick_(min_tick) {}

  std::optional<double> step(const Candle& bar) {
    if (!has_prev_) {
      prev_close_ = bar.close;
      has_prev_ = true;
      return std::nullopt;
    }
    const double d = bar.close - prev_close_;
    double direction = direction_;
    if (d > min_tick_) direction = 1.0;
    if (d < -min_tick_) direction = -1.0;
    const double index = index_ + direction * bar.volume;
    if (!std::isfinite(index)) return std::nullopt;
    direction_ = direction;
    index_ = index;
    prev_close_ = bar.close;
    return index_;
  }
  std::size_t warmup() const override { return 2; }

 private:
  double min_tick_;
  bool has_prev_ = false;
  double prev_close_ = 0.0;
  double direction_ = 0.0;
  double index_ = 0.0;
};

}  // namespace

Built make_trade_volume_index(Real minimum_tick) {
  const double tick = minimum_tick;
  if (!std::isfinite(tick) || tick < 0.0) {
    return Err{IndicatorError::invalid_parameter(
        "trade volume index min_tick must be finite and non-negative")};
  }
  return make<TradeVolumeIndex>(tick);
}

}  // namespace quorva::indicators
