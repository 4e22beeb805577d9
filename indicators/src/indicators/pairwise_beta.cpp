// PairwiseBeta: cov(r_y, r_x) / var(r_x) over the last `period` log returns of the symbol and
// the reference; the first accepted step only records the closes. Both closes must be positive.
#include <cmath>

#include "core/pair_moments.hpp"
#include "core/pair_series.hpp"

namespace quorva::indicators {

namespace {

class PairwiseBeta final : public PairSeries<PairwiseBeta> {
 public:
  explicit PairwiseBeta(std::size_t period) : m_(period) {}

  static bool accepts(double y, double x) { return positive_pair(y, x); }

  std::optional<double> step(double y, double x) {
    double py, px;
    if (!prev_.record(y, x, py, px)) return std::nullopt;
    m_.push(std::log(y / py), std::log(x / px));
    if (!m_.full()) return std::nullopt;
    const double v = m_.var_b();
    return v == 0.0 ? 0.0 : m_.cov() / v;
  }
  std::size_t warmup() const override { return m_.window().capacity() + 1; }

 private:
  PairMoments m_;
  PairRecorder prev_;
};

}  // namespace

Built make_pairwise_beta(Count period) {
  QUORVA_CHECK(check_period(period));
  if (period < 2) {
    return Err{IndicatorError::invalid_period("pairwise beta needs period >= 2")};
  }
  return make<PairwiseBeta>(period);
}

}  // namespace quorva::indicators
