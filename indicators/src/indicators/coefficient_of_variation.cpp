// CoefficientOfVariation: the population standard deviation of the last `period` closes over
// their mean; 0 when the mean is 0.
#include "core/series.hpp"
#include "core/shifted_moments.hpp"

namespace quorva::indicators {

namespace {

class CoefficientOfVariation final : public CloseSeries<CoefficientOfVariation> {
 public:
  explicit CoefficientOfVariation(std::size_t period) : moments_(period) {}

  std::optional<double> step(double x) {
    moments_.push(x);
    if (!moments_.full()) return std::nullopt;
    const double mean = moments_.mean();
    if (mean == 0.0) return 0.0;
    return moments_.stddev() / mean;
  }
  std::size_t warmup() const override { return moments_.window().capacity(); }

 private:
  MovingMoments moments_;
};

}  // namespace

Built make_coefficient_of_variation(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<CoefficientOfVariation>(period);
}

}  // namespace quorva::indicators
