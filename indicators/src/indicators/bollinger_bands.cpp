// BollingerBands: the mean of the last n closes plus and minus k population standard deviations.
#include <algorithm>
#include <array>
#include <cmath>

#include "core/series.hpp"
#include "core/shifted_moments.hpp"

namespace quorva::indicators {

namespace {

// Both paths feed closes into one MovingMoments window and yield nothing until it is full; step
// handles one close, run_finite a chunk, and each leaves outs_ describing the latest complete bar.
class BollingerBands final : public CloseSeries<BollingerBands> {
 public:
  BollingerBands(std::size_t n, double k) : mm_(n), k_(k) {}

  // Example with k = 2, mean 10 and deviation 1.5: upper 13, middle 10, lower 7, stddev 1.5, and
  // the returned value is the upper band.
  std::optional<double> step(double x) {
    mm_.push(x);
    if (!mm_.full()) return std::nullopt;
    const double m = mm_.mean();
    const double sd = mm_.stddev();
    outs_[0].value = m + k_ * sd;
    outs_[1].value = m;
    outs_[2].value = m - k_ * sd;
    outs_[3].value = sd;
    return outs_[0].value;
  }
  // Lines: the value (upper), then upper, middle, lower and stddev.
  static constexpr std::size_t kLines = 5;
  // The stack buffers hold kChunk entries, so to - from must not exceed kChunk; positions before
  // the index that run returns get no value and are stored as none.
  void run_finite(const ColumnBlock& b, std::size_t from, std::size_t to) {
    const std::size_t n = to - from;
    double mean[kChunk];
    double sd[kChunk];
    const std::size_t first = mm_.run(b.close + from, n, mean, sd);
    for (std::size_t i = 0; i < first; ++i) b.store_none(from + i);
    if (first == n) return;
    double* value = b.out + from;
    for (std::size_t i = first; i < n; ++i) {
      // The second buffer from run is square-rooted in place, so the lower line and row 4 below
      // reuse the deviation.
      sd[i] = std::sqrt(sd[i]);
      value[i] = mean[i] + k_ * sd[i];
    }
    // Row r starts r * b.n doubles into b.out, so row 0 is value itself; rows at or beyond b.rows
    // are skipped.
    auto line = [&](std::size_t r) { return b.out + r * b.n + from; };
    if (b.rows > 1) std::copy(value + first, value + n, line(1) + first);
    if (b.rows > 2) std::copy(mean + first, mean + n, line(2) + first);
    if (b.rows > 3) {
      double* lower = line(3);
      for (std::size_t i = first; i < n; ++i) lower[i] = mean[i] - k_ * sd[i];
    }
    if (b.rows > 4) std::copy(sd + first, sd + n, line(4) + first);
    // Copying the last bar into outs_ keeps outputs() the same as after step; the early return
    // above leaves them untouched when no bar in the chunk was complete.
    outs_[0].value = value[n - 1];
    outs_[1].value = mean[n - 1];
    outs_[2].value = mean[n - 1] - k_ * sd[n - 1];
    outs_[3].value = sd[n - 1];
  }

  std::size_t warmup() const override { return mm_.window().capacity(); }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  MovingMoments mm_;
  double k_;
  std::array<Output, 4> outs_{{{"upper", 0.0}, {"middle", 0.0}, {"lower", 0.0}, {"stddev", 0.0}}};
};

}  // namespace

Built make_bollinger_bands(Count period, Real k) {
  QUORVA_CHECK(check_period(period));
  QUORVA_CHECK(check_multiplier(k));
  return make<BollingerBands>(period, k);
}

}  // namespace quorva::indicators
