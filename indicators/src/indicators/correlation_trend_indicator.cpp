// CorrelationTrendIndicator (Ehlers): the Pearson correlation of the last n closes with time
// (positions 0 = oldest to n - 1 = newest), so +1 for a straight rising line and -1 for a falling
// one; 0 while the closes are all equal.
#include <algorithm>
#include <cmath>

#include "core/lin_reg_state.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class CorrelationTrendIndicator final : public CloseSeries<CorrelationTrendIndicator> {
 public:
  explicit CorrelationTrendIndicator(std::size_t n) : reg_(n), n_(n) {}

  std::optional<double> step(double x) {
    reg_.push(x);
    if (!reg_.full()) return std::nullopt;
    const double vy = reg_.var_y_term();
    if (!(vy > 0.0)) return 0.0;
    return std::clamp(reg_.cov_term() / std::sqrt(reg_.d() * vy), -1.0, 1.0);
  }
  std::size_t warmup() const override { return n_; }

 private:
  LinRegState reg_;
  std::size_t n_;
};

}  // namespace

Built make_correlation_trend_indicator(Count period) {
  QUORVA_CHECK(check_period(period));
  if (period < 2) return Err{IndicatorError::invalid_period("CTI needs period >= 2")};
  return make<CorrelationTrendIndicator>(period);
}

}  // namespace quorva::indicators
