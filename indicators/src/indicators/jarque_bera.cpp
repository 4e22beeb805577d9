// JarqueBera: the normality statistic n/6 * (S^2 + (K - 3)^2 / 4) of the last `period` closes,
// with S the skewness and K the (non-excess) kurtosis; 0 for a window without spread.
#include <cmath>

#include "core/higher_moments.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class JarqueBera final : public CloseSeries<JarqueBera> {
 public:
  explicit JarqueBera(std::size_t period) : moments_(period), n_(period) {}

  std::optional<double> step(double x) {
    moments_.push(x);
    if (!moments_.full()) return std::nullopt;
    const HigherMoments::Central c = moments_.central();
    if (moments_.constant() || !(c.m2 > 0.0)) return 0.0;
    const double s = c.m3 / std::pow(c.m2, 1.5);
    const double k = c.m4 / (c.m2 * c.m2) - 3.0;
    return static_cast<double>(n_) / 6.0 * (s * s + k * k / 4.0);
  }
  std::size_t warmup() const override { return n_; }

 private:
  HigherMoments moments_;
  std::size_t n_;
};

}  // namespace

Built make_jarque_bera(Count period) {
  QUORVA_CHECK(check_period(period));
  if (period < 4) return Err{IndicatorError::invalid_period("Jarque-Bera needs period >= 4")};
  return make<JarqueBera>(period);
}

}  // namespace quorva::indicators
