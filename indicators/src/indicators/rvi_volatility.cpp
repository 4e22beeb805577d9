// RviVolatility: the relative volatility index. Once `period` closes are in the window, their
// population standard deviation s counts as upward when the close rose from the previous one and
// as downward when it fell; both are smoothed with Wilder's average over `period` and the value
// is 100 U / (U + D), or 50 when both are 0.
#include "core/series.hpp"
#include "core/shifted_moments.hpp"
#include "core/smoothing.hpp"

namespace quorva::indicators {

namespace {

class RviVolatility final : public CloseSeries<RviVolatility> {
 public:
  explicit RviVolatility(std::size_t period) : closes_(period), up_(period), down_(period) {}

  std::optional<double> step(double x) {
    const bool has_prev = closes_.size() > 0;
    const double prev = has_prev ? closes_.window().newest() : 0.0;
    closes_.push(x);
    if (!closes_.full()) return std::nullopt;
    const double s = closes_.stddev();
    const std::optional<double> u = up_.push(has_prev && x > prev ? s : 0.0);
    const std::optional<double> d = down_.push(has_prev && x < prev ? s : 0.0);
    if (!u || !d) return std::nullopt;
    const double total = *u + *d;
    if (total == 0.0) return 50.0;
    return 100.0 * *u / total;
  }
  std::size_t warmup() const override { return 2 * closes_.window().capacity() - 1; }

 private:
  MovingMoments closes_;
  WilderSeed up_;
  WilderSeed down_;
};

}  // namespace

Built make_rvi_volatility(Count period) {
  QUORVA_CHECK(check_period(period));
  if (period < 2) return Err{IndicatorError::invalid_period("RVI period must be >= 2")};
  return make<RviVolatility>(period);
}

}  // namespace quorva::indicators
