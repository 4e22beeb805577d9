// RollingMinMaxScaler: the close rescaled to the range of the last `period` closes,
// (x - min) / (max - min), or 0.5 when the range is empty.
#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class RollingMinMaxScaler final : public CloseSeries<RollingMinMaxScaler> {
 public:
  explicit RollingMinMaxScaler(std::size_t period) : window_(period) {}

  std::optional<double> step(double x) {
    window_.push(x);
    if (!window_.full()) return std::nullopt;
    double lo = 1.7976931348623157e308;
    double hi = -1.7976931348623157e308;
    window_.for_each([&](double v) {
      if (v < lo) lo = v;
      if (v > hi) hi = v;
    });
    const double range = hi - lo;
    if (!(range > 0.0)) return 0.5;
    return (x - lo) / range;
  }
  std::size_t warmup() const override { return window_.capacity(); }

 private:
  Window<double> window_;
};

}  // namespace

Built make_rolling_min_max_scaler(Count period) {
  QUORVA_CHECK(check_period(period));
  if (period < 2) {
    return Err{IndicatorError::invalid_period("min-max scaler needs period >= 2")};
  }
  return make<RollingMinMaxScaler>(period);
}

}  // namespace quorva::indicators
