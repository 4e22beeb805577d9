// FibProjection: the move P1 -> P2 projected from P3: P3 + k (P2 - P1) for k = 0.618, 1,
// 1.618 and 2.618.
#include <array>

#include "core/series.hpp"
#include "core/swing_tracker.hpp"

namespace quorva::indicators {

namespace {

class FibProjection final : public BarSeries<FibProjection> {
 public:
  std::optional<double> step(const Candle& bar) {
    swings_.step(bar.high, bar.low);
    if (swings_.size() < 3) return std::nullopt;
    // The move keeps its sign, so a falling P1 -> P2 projects downward from P3.
    const double move = swings_[1].price - swings_[0].price;
    const double p3 = swings_[2].price;
    // Example: P1 = 100, P2 = 120 and P3 = 110 give 122.36, 130, 142.36 and 162.36.
    for (std::size_t i = 0; i < kRatios.size(); ++i) outs_[i].value = p3 + kRatios[i] * move;
    // The 0.618 level is the primary value.
    return outs_[0].value;
  }

  std::size_t warmup() const override { return 3; }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  // The loop writes outs_ by index, so these ratios must stay in the same order as the output
  // names.
  static constexpr std::array<double, 4> kRatios{0.618, 1.0, 1.618, 2.618};

  SwingTracker swings_{3};
  std::array<Output, 4> outs_{
      {{"level_618", 0.0}, {"level_1000", 0.0}, {"level_1618", 0.0}, {"level_2618", 0.0}}};
};

}  // namespace

Built make_fib_projection() { return make<FibProjection>(); }

}  // namespace quorva::indicators
