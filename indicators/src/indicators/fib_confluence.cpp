// FibConfluence: the 0.382, 0.5 and 0.618 retracements of each of the last five swing moves
// are candidate levels; each candidate gathers every candidate within 3 % of it, and the
// largest such cluster (the later one on a tie) yields its mean as "price" and its size as
// "strength".
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

#include "core/series.hpp"
#include "core/swing_tracker.hpp"

namespace quorva::indicators {

namespace {

class FibConfluence final : public BarSeries<FibConfluence> {
 public:
  std::optional<double> step(const Candle& bar) {
    swings_.step(bar.high, bar.low);
    if (swings_.size() < 3) return std::nullopt;
    std::size_t count = 0;
    for (std::size_t i = 0; i + 1 < swings_.size(); ++i) {
      const double from = swings_[i].price;
      const double to = swings_[i + 1].price;
      for (const double k : kRatios) candidates_[count++] = to + k * (from - to);
    }
    std::size_t best_size = 0;
    double best_sum = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
      const double a = candidates_[i];
      std::size_t size = 0;
      double sum = 0.0;
      for (std::size_t j = 0; j < count; ++j) {
        const double e = candidates_[j];
        if (std::fabs(e - a) <= 0.03 * std::max({std::fabs(e), std::fabs(a), DBL_MIN})) {
          ++size;
          sum += e;
        }
      }
      if (size >= best_size) {
        best_size = size;
        best_sum = sum;
      }
    }
    const double strength = static_cast<double>(best_size);
    outs_[0].value = best_sum / strength;
    outs_[1].value = strength;
    return outs_[0].value;
  }

  std::size_t warmup() const override { return 3; }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  static constexpr std::array<double, 3> kRatios{0.382, 0.5, 0.618};

  std::array<double, 15> candidates_{};
  SwingTracker swings_{6};
  std::array<Output, 2> outs_{{{"price", 0.0}, {"strength", 0.0}}};
};

}  // namespace

Built make_fib_confluence() { return make<FibConfluence>(); }

}  // namespace quorva::indicators
