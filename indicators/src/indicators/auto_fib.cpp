// AutoFib: retracement levels of the largest of the last five swing moves (the later one on a
// tie), A the older and B the newer end: B + k (A - B), k as for FibRetracement.
#include <array>
#include <cmath>

#include "core/series.hpp"
#include "core/swing_tracker.hpp"

namespace quorva::indicators {

namespace {

class AutoFib final : public BarSeries<AutoFib> {
 public:
  std::optional<double> step(const Candle& bar) {
    swings_.step(bar.high, bar.low);
    if (swings_.size() < 2) return std::nullopt;
    std::size_t best = 0;
    double widest = -1.0;
    for (std::size_t i = 0; i + 1 < swings_.size(); ++i) {
      const double move = std::fabs(swings_[i + 1].price - swings_[i].price);
      if (move >= widest) {
        widest = move;
        best = i;
      }
    }
    const double a = swings_[best].price;
    const double b = swings_[best + 1].price;
    for (std::size_t i = 0; i < kRatios.size(); ++i) outs_[i].value = b + kRatios[i] * (a - b);
    return outs_[0].value;
  }

  std::size_t warmup() const override { return 2; }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  static constexpr std::array<double, 7> kRatios{0.0, 0.236, 0.382, 0.5, 0.618, 0.786, 1.0};

  SwingTracker swings_{6};
  std::array<Output, 7> outs_{{{"level_0", 0.0},
                               {"level_236", 0.0},
                               {"level_382", 0.0},
                               {"level_500", 0.0},
                               {"level_618", 0.0},
                               {"level_786", 0.0},
                               {"level_1000", 0.0}}};
};

}  // namespace

Built make_auto_fib() { return make<AutoFib>(); }

}  // namespace quorva::indicators
