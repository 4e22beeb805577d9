// StdDev: the population standard deviation of the last `period` closes.
#include "core/series.hpp"
#include "core/shifted_moments.hpp"

namespace quorva::indicators {

namespace {

class StdDev final : public CloseSeries<StdDev> {
 public:
  explicit StdDev(std::size_t period) : moments_(period) {}

  std::optional<double> step(double x) {
    moments_.push(x);
    if (!moments_.full()) return std::nullopt;
    return moments_.stddev();
  }
  std::size_t warmup() const override { return moments_.window().capacity(); }

 private:
  MovingMoments moments_;
};

}  // namespace

Built make_std_dev(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<StdDev>(period);
}

}  // namespace quorva::indicators
