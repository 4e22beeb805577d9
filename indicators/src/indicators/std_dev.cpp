// StdDev: the population standard deviation of the last `period` closes.
#include <cmath>
#include <limits>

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
  // Batch path over the closes [from, to). moments_.run writes its results from the local index
  // first onward, and these are square-rooted in place to match what step returns. Slots before
  // first, where the window was still filling, become NaN.
  void run_finite(const ColumnBlock& b, std::size_t from, std::size_t to) {
    double* out = b.out + from;
    const std::size_t n = to - from;
    const std::size_t first = moments_.run(b.close + from, n, nullptr, out);
    for (std::size_t i = 0; i < first; ++i) out[i] = std::numeric_limits<double>::quiet_NaN();
    for (std::size_t i = first; i < n; ++i) out[i] = std::sqrt(out[i]);
  }
  // The warm-up equals the window capacity, which is the period.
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
