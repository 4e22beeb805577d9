// RollingQuantile: the q-quantile of the last `period` closes, interpolated linearly between
// the sorted values around position q * (n - 1).
#include <cmath>
#include <vector>

#include "core/quantile.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class RollingQuantile final : public CloseSeries<RollingQuantile> {
 public:
  RollingQuantile(std::size_t period, double q)
      : window_(period), scratch_(bounded_scratch(period)), q_(q) {}

  std::optional<double> step(double x) {
    window_.push(x);
    if (!window_.full()) return std::nullopt;
    return interpolated_quantile(sorted_copy(window_, scratch_), q_);
  }
  std::size_t warmup() const override { return window_.capacity(); }

 private:
  Window<double> window_;
  std::vector<double> scratch_;
  double q_;
};

}  // namespace

Built make_rolling_quantile(Count period, Real q) {
  QUORVA_CHECK(check_period(period));
  if (!std::isfinite(q) || !(q >= 0.0 && q <= 1.0)) {
    return Err{
        IndicatorError::invalid_parameter("rolling quantile must be a finite value in [0.0, 1.0]")};
  }
  return make<RollingQuantile>(period, q);
}

}  // namespace quorva::indicators
