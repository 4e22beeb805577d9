// FibExtension: extensions of the last swing move P1 -> P2 beyond P2: P1 + k (P2 - P1) for
// k = 1.272, 1.414, 1.618, 2 and 2.618.
#include <array>

#include "core/series.hpp"
#include "core/swing_tracker.hpp"

namespace quorva::indicators {

namespace {

// swings_[0] is taken as P1 and swings_[1] as P2, and the tracker holds at most two points, so the
// levels always follow the latest move.
class FibExtension final : public BarSeries<FibExtension> {
 public:
  std::optional<double> step(const Candle& bar) {
    swings_.step(bar.high, bar.low);
    // Until two swing points exist, nothing is yielded.
    if (swings_.size() < 2) return std::nullopt;
    const double p1 = swings_[0].price;
    const double p2 = swings_[1].price;
    // Example: P1 = 100 and P2 = 120 give level_1272 = 100 + 1.272 × 20 = 125.44 and level_2618 =
    // 152.36. A falling move extends downward instead.
    for (std::size_t i = 0; i < kRatios.size(); ++i) outs_[i].value = p1 + kRatios[i] * (p2 - p1);
    // The 1.272 level is the primary value. The other four are read through outputs().
    return outs_[0].value;
  }

  std::size_t warmup() const override { return 2; }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  static constexpr std::array<double, 5> kRatios{1.272, 1.414, 1.618, 2.0, 2.618};

  SwingTracker swings_{2};
  std::array<Output, 5> outs_{{{"level_1272", 0.0},
                               {"level_1414", 0.0},
                               {"level_1618", 0.0},
                               {"level_2000", 0.0},
                               {"level_2618", 0.0}}};
};

}  // namespace

Built make_fib_extension() { return make<FibExtension>(); }

}  // namespace quorva::indicators
