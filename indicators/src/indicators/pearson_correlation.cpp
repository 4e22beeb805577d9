// PearsonCorrelation: the population correlation of the last `period` closes of the symbol and
// the reference, clamped to [-1, 1]; 0 when either series is constant.
#include "core/pair_moments.hpp"
#include "core/pair_series.hpp"

namespace quorva::indicators {

namespace {

class PearsonCorrelation final : public PairSeries<PearsonCorrelation> {
 public:
  explicit PearsonCorrelation(std::size_t period) : m_(period) {}

  std::optional<double> step(double y, double x) {
    m_.push(y, x);
    if (!m_.full()) return std::nullopt;
    return clamped_correlation(m_.cov(), m_.var_a(), m_.var_b());
  }
  std::size_t warmup() const override { return m_.window().capacity(); }

 private:
  PairMoments m_;
};

}  // namespace

Built make_pearson_correlation(Count period) {
  QUORVA_CHECK(check_period(period));
  if (period < 2) {
    return Err{IndicatorError::invalid_period("pearson correlation needs period >= 2")};
  }
  return make<PearsonCorrelation>(period);
}

}  // namespace quorva::indicators
