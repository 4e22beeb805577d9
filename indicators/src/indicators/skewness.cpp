// Skewness: the population skewness m3 / m2^1.5 of the last `period` closes, from central
// moments; 0 for a window without spread.
#include <cmath>

#include "core/higher_moments.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class Skewness final : public CloseSeries<Skewness> {
 public:
  explicit Skewness(std::size_t period) : moments_(period), n_(period) {}

  std::optional<double> step(double x) {
    moments_.push(x);
    if (!moments_.full()) return std::nullopt;
    const HigherMoments::Central c = moments_.central();
    if (moments_.constant() || !(c.m2 > 0.0)) return 0.0;
    return c.m3 / std::pow(c.m2, 1.5);
  }
  std::size_t warmup() const override { return n_; }

 private:
  HigherMoments moments_;
  std::size_t n_;
};

}  // namespace

Built make_skewness(Count period) {
  QUORVA_CHECK(check_period(period));
  if (period < 3) return Err{IndicatorError::invalid_period("skewness needs period >= 3")};
  return make<Skewness>(period);
}

}  // namespace quorva::indicators
