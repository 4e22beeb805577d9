// ValueAtRisk: historical value-at-risk of the last `period` returns: the sorted window's value
// at position (n - 1) * (1 - confidence), interpolated linearly between its neighbours, reported
// as a positive loss (0 when that quantile is not a loss).
#include <vector>

#include "core/quantile.hpp"
#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class ValueAtRisk final : public CloseSeries<ValueAtRisk> {
 public:
  ValueAtRisk(std::size_t period, double confidence)
      : w_(period), sorted_(bounded_scratch(period)), confidence_(confidence) {}

  std::optional<double> step(double r) {
    w_.push(r);
    if (!w_.full()) return std::nullopt;
    const auto sorted = sorted_copy(w_, sorted_);
    const double loss = -interpolated_quantile(sorted, 1.0 - confidence_);
    return loss > 0.0 ? loss : 0.0;
  }
  std::size_t warmup() const override { return w_.capacity(); }

 private:
  Window<double> w_;
  std::vector<double> sorted_;
  double confidence_;
};

}  // namespace

Built make_value_at_risk(Count period, Real confidence) {
  QUORVA_CHECK(check_period(period));
  if (period < 2) return Err{IndicatorError::invalid_period("value-at-risk needs period >= 2")};
  const double c = confidence;
  if (!(c > 0.0 && c < 1.0)) {
    return Err{IndicatorError::invalid_period("confidence must lie strictly between 0 and 1")};
  }
  return make<ValueAtRisk>(period, c);
}

}  // namespace quorva::indicators
