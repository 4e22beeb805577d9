// FibRetracement: retracement levels of the last confirmed swing move P1 -> P2, measured back
// from P2: P2 + k (P1 - P2) for k = 0, 0.236, 0.382, 0.5, 0.618, 0.786 and 1.
#include <array>

#include "core/series.hpp"
#include "core/swing_tracker.hpp"

namespace quorva::indicators {

namespace {

class FibRetracement final : public BarSeries<FibRetracement> {
 public:
  std::optional<double> step(const Candle& bar) {
    swings_.step(bar.high, bar.low);
    if (swings_.size() < 2) return std::nullopt;
    const double p1 = swings_[0].price;
    const double p2 = swings_[1].price;
    // Example: P1 = 100 and P2 = 120 give level_0 = 120, level_382 = 120 + 0.382 × (-20) = 112.36,
    // level_500 = 110 and level_1000 = 100. So k = 0 sits on P2 and k = 1 on P1.
    for (std::size_t i = 0; i < kRatios.size(); ++i) outs_[i].value = p2 + kRatios[i] * (p1 - p2);
    // The primary value is level_0, which is P2's own price.
    return outs_[0].value;
  }

  std::size_t warmup() const override { return 2; }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  // The loop writes outs_ by index, so these ratios must line up entry for entry with the seven
  // output names.
  static constexpr std::array<double, 7> kRatios{0.0, 0.236, 0.382, 0.5, 0.618, 0.786, 1.0};

  SwingTracker swings_{2};
  std::array<Output, 7> outs_{{{"level_0", 0.0},
                               {"level_236", 0.0},
                               {"level_382", 0.0},
                               {"level_500", 0.0},
                               {"level_618", 0.0},
                               {"level_786", 0.0},
                               {"level_1000", 0.0}}};
};

}  // namespace

Built make_fib_retracement() { return make<FibRetracement>(); }

}  // namespace quorva::indicators
