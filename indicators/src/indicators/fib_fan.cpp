// FibFan: fan lines from P1 through the 0.382, 0.5 and 0.618 fractions of the move P1 -> P2,
// read at the current bar: P1 + k (P2 - P1) q with q = (bar - i1) / (i2 - i1).
#include <array>

#include "core/series.hpp"
#include "core/swing_tracker.hpp"

namespace quorva::indicators {

namespace {

class FibFan final : public BarSeries<FibFan> {
 public:
  std::optional<double> step(const Candle& bar) {
    swings_.step(bar.high, bar.low);
    if (swings_.size() < 2) return std::nullopt;
    const SwingPoint& p1 = swings_[0];
    const SwingPoint& p2 = swings_[1];
    const double q = (static_cast<double>(swings_.bar()) - static_cast<double>(p1.bar)) /
                     (static_cast<double>(p2.bar) - static_cast<double>(p1.bar));
    const double move = p2.price - p1.price;
    for (std::size_t i = 0; i < kRatios.size(); ++i)
      outs_[i].value = p1.price + kRatios[i] * move * q;
    return outs_[0].value;
  }

  std::size_t warmup() const override { return 2; }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  static constexpr std::array<double, 3> kRatios{0.382, 0.5, 0.618};

  SwingTracker swings_{2};
  std::array<Output, 3> outs_{{{"fan_382", 0.0}, {"fan_500", 0.0}, {"fan_618", 0.0}}};
};

}  // namespace

Built make_fib_fan() { return make<FibFan>(); }

}  // namespace quorva::indicators
