// DetrendedStdDev: the spread of the last `period` closes around their least-squares line,
// sqrt(sum of squared residuals / n).
#include <cmath>

#include "core/lin_reg_state.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class DetrendedStdDev final : public CloseSeries<DetrendedStdDev> {
 public:
  explicit DetrendedStdDev(std::size_t period) : window_(period) {}

  std::optional<double> step(double x) {
    window_.push(x);
    if (!window_.full()) return std::nullopt;
    const double n = static_cast<double>(window_.size());
    return std::sqrt(residual_sum_squares(window_) / n);
  }
  std::size_t warmup() const override { return window_.capacity(); }

 private:
  Window<double> window_;
};

}  // namespace

Built make_detrended_std_dev(Count period) {
  QUORVA_CHECK(check_period(period));
  if (period < 2) {
    return Err{IndicatorError::invalid_period("detrended stddev needs period >= 2")};
  }
  return make<DetrendedStdDev>(period);
}

}  // namespace quorva::indicators
