// RollingCorrelation: the population correlation of the last `period` changes of the symbol and
// the reference, clamped to [-1, 1]; 0 when either is constant. The first accepted step only
// records the closes.
#include "core/pair_moments.hpp"
#include "core/pair_series.hpp"

namespace quorva::indicators {

namespace {

class RollingCorrelation final : public PairSeries<RollingCorrelation> {
 public:
  explicit RollingCorrelation(std::size_t period) : m_(period) {}

  std::optional<double> step(double y, double x) {
    double py, px;
    if (!prev_.record(y, x, py, px)) return std::nullopt;
    m_.push(y - py, x - px);
    if (!m_.full()) return std::nullopt;
    return clamped_correlation(m_.cov(), m_.var_a(), m_.var_b());
  }
  std::size_t warmup() const override { return m_.window().capacity() + 1; }

 private:
  PairMoments m_;
  PairRecorder prev_;
};

}  // namespace

Built make_rolling_correlation(Count period) {
  QUORVA_CHECK(check_period(period));
  if (period < 2) {
    return Err{IndicatorError::invalid_period("rolling correlation needs period >= 2")};
  }
  return make<RollingCorrelation>(period);
}

}  // namespace quorva::indicators
