// Kurtosis: the population excess kurtosis m4 / m2^2 - 3 of the last `period` closes; 0 for a
// window without spread.
#include "core/higher_moments.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class Kurtosis final : public CloseSeries<Kurtosis> {
 public:
  explicit Kurtosis(std::size_t period) : moments_(period), n_(period) {}

  std::optional<double> step(double x) {
    moments_.push(x);
    if (!moments_.full()) return std::nullopt;
    const HigherMoments::Central c = moments_.central();
    if (moments_.constant() || !(c.m2 > 0.0)) return 0.0;
    return c.m4 / (c.m2 * c.m2) - 3.0;
  }
  std::size_t warmup() const override { return n_; }

 private:
  HigherMoments moments_;
  std::size_t n_;
};

}  // namespace

Built make_kurtosis(Count period) {
  QUORVA_CHECK(check_period(period));
  if (period < 4) return Err{IndicatorError::invalid_period("kurtosis needs period >= 4")};
  return make<Kurtosis>(period);
}

}  // namespace quorva::indicators
