// Variance: the population variance of the last `period` closes.
#include <limits>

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
  // In the batch path, moments_.run writes the variances into out and returns how many leading
  // rows had no value yet; those rows get NaN, matching step's nullopt.
  void run_finite(const ColumnBlock& b, std::size_t from, std::size_t to) {
    double* out = b.out + from;
    const std::size_t first = moments_.run(b.close + from, to - from, nullptr, out);
    for (std::size_t i = 0; i < first; ++i) out[i] = std::numeric_limits<double>::quiet_NaN();
  }
  // This is the window's capacity, so the first variance comes once the window is full.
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
