// ConditionalValueAtRisk: expected shortfall of the last `period` returns: the mean of the
// k = floor(n * (1 - confidence)) smallest returns (at least one), summed in ascending order,
// reported as a positive loss (0 when that mean is not a loss).
#include <cmath>
#include <vector>

#include "core/quantile.hpp"
#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class ConditionalValueAtRisk final : public CloseSeries<ConditionalValueAtRisk> {
 public:
  // k = floor(n * (1 - confidence)), where a product that lands within 1e-9 below an integer
  // counts as that integer: 1 - 0.9 is 0.09999999999999998 in doubles, and 20 such tails must
  // still make the 2 worst returns, not 1.
  ConditionalValueAtRisk(std::size_t period, double confidence)
      : w_(period), sorted_(bounded_scratch(period)) {
    const double k = std::floor(static_cast<double>(period) * (1.0 - confidence) + 1e-9);
    k_ = k < 1.0 ? 1 : static_cast<std::size_t>(k);
  }

  std::optional<double> step(double r) {
    w_.push(r);
    if (!w_.full()) return std::nullopt;
    const auto sorted = sorted_copy(w_, sorted_);
    double sum = 0.0;
    for (std::size_t j = 0; j < k_; ++j) sum += sorted[j];
    const double loss = -(sum / static_cast<double>(k_));
    return loss > 0.0 ? loss : 0.0;
  }
  std::size_t warmup() const override { return w_.capacity(); }

 private:
  Window<double> w_;
  std::vector<double> sorted_;
  std::size_t k_ = 1;
};

}  // namespace

Built make_conditional_value_at_risk(Count period, Real confidence) {
  QUORVA_CHECK(check_period(period));
  if (period < 2) {
    return Err{IndicatorError::invalid_period("conditional value-at-risk needs period >= 2")};
  }
  const double c = confidence;
  if (!(c > 0.0 && c < 1.0)) {
    return Err{IndicatorError::invalid_period("confidence must lie strictly between 0 and 1")};
  }
  return make<ConditionalValueAtRisk>(period, c);
}

}  // namespace quorva::indicators
