// PercentB: the close's position within the bands mean +/- k population standard deviations of
// the last `period` closes: (x - lower) / (upper - lower), 0.5 when the bands coincide.
#include "core/series.hpp"
#include "core/shifted_moments.hpp"

namespace quorva::indicators {

namespace {

class PercentB final : public CloseSeries<PercentB> {
 public:
  PercentB(std::size_t period, double k) : moments_(period), k_(k) {}

  std::optional<double> step(double x) {
    moments_.push(x);
    if (!moments_.full()) return std::nullopt;
    const double middle = moments_.mean();
    const double sd = moments_.stddev();
    const double upper = middle + k_ * sd;
    const double lower = middle - k_ * sd;
    if (upper == lower) return 0.5;
    return (x - lower) / (upper - lower);
  }
  std::size_t warmup() const override { return moments_.window().capacity(); }

 private:
  MovingMoments moments_;
  double k_;
};

}  // namespace

Built make_percent_b(Count period, Real k) {
  QUORVA_CHECK(check_period(period));
  QUORVA_CHECK(check_multiplier(k));
  return make<PercentB>(period, k);
}

}  // namespace quorva::indicators
