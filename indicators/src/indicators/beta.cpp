// Beta: cov(y, x) / var(x) over the last `period` closes of the symbol (y) and the reference (x);
// 0 when the reference does not move.
#include "core/pair_moments.hpp"
#include "core/pair_series.hpp"

namespace quorva::indicators {

namespace {

class Beta final : public PairSeries<Beta> {
 public:
  explicit Beta(std::size_t period) : m_(period) {}

  std::optional<double> step(double y, double x) {
    m_.push(y, x);
    if (!m_.full()) return std::nullopt;
    const double v = m_.var_b();
    return v == 0.0 ? 0.0 : m_.cov() / v;
  }
  std::size_t warmup() const override { return m_.window().capacity(); }

 private:
  PairMoments m_;
};

}  // namespace

Built make_beta(Count period) {
  QUORVA_CHECK(check_period(period));
  if (period < 2) return Err{IndicatorError::invalid_period("beta needs period >= 2")};
  return make<Beta>(period);
}

}  // namespace quorva::indicators
