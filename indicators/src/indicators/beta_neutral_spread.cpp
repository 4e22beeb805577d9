// BetaNeutralSpread: the residual of the current close on the regression of the symbol on the
// reference over the last `period` steps: y - (beta * x + intercept), with beta = cov / var(x)
// (0 when the reference does not move) and intercept = mean(y) - beta * mean(x).
#include "core/pair_moments.hpp"
#include "core/pair_series.hpp"

namespace quorva::indicators {

namespace {

class BetaNeutralSpread final : public PairSeries<BetaNeutralSpread> {
 public:
  explicit BetaNeutralSpread(std::size_t period) : m_(period) {}

  std::optional<double> step(double y, double x) {
    m_.push(y, x);
    if (!m_.full()) return std::nullopt;
    const double v = m_.var_b();
    const double beta = v == 0.0 ? 0.0 : m_.cov() / v;
    const double intercept = m_.mean_a() - beta * m_.mean_b();
    return y - (beta * x + intercept);
  }
  std::size_t warmup() const override { return m_.window().capacity(); }

 private:
  PairMoments m_;
};

}  // namespace

Built make_beta_neutral_spread(Count period) {
  QUORVA_CHECK(check_period(period));
  if (period < 2) {
    return Err{IndicatorError::invalid_period("beta-neutral spread needs period >= 2")};
  }
  return make<BetaNeutralSpread>(period);
}

}  // namespace quorva::indicators
