// StandardError: the standard error of the least-squares line through the last `period` closes,
// sqrt(sum of squared residuals / (n - 2)).
#include <cmath>

#include "core/lin_reg_state.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class StandardError final : public CloseSeries<StandardError> {
 public:
  explicit StandardError(std::size_t period) : window_(period) {}

  std::optional<double> step(double x) {
    window_.push(x);
    if (!window_.full()) return std::nullopt;
    const double n = static_cast<double>(window_.size());
    return std::sqrt(residual_sum_squares(window_) / (n - 2.0));
  }
  std::size_t warmup() const override { return window_.capacity(); }

 private:
  Window<double> window_;
};

}  // namespace

Built make_standard_error(Count period) {
  QUORVA_CHECK(check_period(period));
  if (period < 3) {
    return Err{IndicatorError::invalid_period("standard error needs period >= 3")};
  }
  return make<StandardError>(period);
}

}  // namespace quorva::indicators
