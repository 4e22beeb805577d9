// FibChannel: a base line through P1 and P3, read at the current bar, and parallels at 0.618, 1
// and 1.618 times the offset of P2 from it.
#include <array>

#include "core/series.hpp"
#include "core/swing_tracker.hpp"

namespace quorva::indicators {

namespace {

class FibChannel final : public BarSeries<FibChannel> {
 public:
  std::optional<double> step(const Candle& bar) {
    swings_.step(bar.high, bar.low);
    if (swings_.size() < 3) return std::nullopt;
    const SwingPoint& p1 = swings_[0];
    const SwingPoint& p2 = swings_[1];
    const SwingPoint& p3 = swings_[2];
    const double i1 = static_cast<double>(p1.bar);
    const double slope = (p3.price - p1.price) / (static_cast<double>(p3.bar) - i1);
    const double base = p1.price + (static_cast<double>(swings_.bar()) - i1) * slope;
    const double f = p2.price - (p1.price + (static_cast<double>(p2.bar) - i1) * slope);
    outs_[0].value = base;
    outs_[1].value = base + 0.618 * f;
    outs_[2].value = base + f;
    outs_[3].value = base + 1.618 * f;
    return outs_[0].value;
  }

  std::size_t warmup() const override { return 3; }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  SwingTracker swings_{3};
  std::array<Output, 4> outs_{
      {{"base", 0.0}, {"level_618", 0.0}, {"level_1000", 0.0}, {"level_1618", 0.0}}};
};

}  // namespace

Built make_fib_channel() { return make<FibChannel>(); }

}  // namespace quorva::indicators
