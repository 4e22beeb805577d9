// BollingerBandwidth: the width of the bands mean +/- k population standard deviations of the
// last `period` closes, relative to the middle line: (upper - lower) / middle, 0 when the middle
// is 0.
#include "core/series.hpp"
#include "core/shifted_moments.hpp"

namespace quorva::indicators {

namespace {

class BollingerBandwidth final : public CloseSeries<BollingerBandwidth> {
 public:
  BollingerBandwidth(std::size_t period, double k) : moments_(period), k_(k) {}

  std::optional<double> step(double x) {
    moments_.push(x);
    if (!moments_.full()) return std::nullopt;
    const double middle = moments_.mean();
    const double sd = moments_.stddev();
    const double upper = middle + k_ * sd;
    const double lower = middle - k_ * sd;
    if (middle == 0.0) return 0.0;
    return (upper - lower) / middle;
  }
  std::size_t warmup() const override { return moments_.window().capacity(); }

 private:
  MovingMoments moments_;
  double k_;
};

}  // namespace

Built make_bollinger_bandwidth(Count period, Real k) {
  QUORVA_CHECK(check_period(period));
  QUORVA_CHECK(check_multiplier(k));
  return make<BollingerBandwidth>(period, k);
}

}  // namespace quorva::indicators
