// Variance: the population variance of the last `period` closes.
#include "core/series.hpp"
#include "core/shifted_moments.hpp"

namespace quorva::indicators {

namespace {

class Variance final : public CloseSeries<Variance> {
 public:
  explicit Variance(std::size_t period) : moments_(period) {}

  std::optional<double> step(double x) {
    moments_.push(x);
    if (!moments_.full()) return std::nullopt;
    return moments_.variance();
  }
  std::size_t warmup() const override { return moments_.window().capacity(); }

 private:
  MovingMoments moments_;
};

}  // namespace

Built make_variance(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<Variance>(period);
}

}  // namespace quorva::indicators
