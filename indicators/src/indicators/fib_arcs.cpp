// FibArcs: arcs about P2 of radius k (P1 - P2) for k = 0.382, 0.5 and 0.618, with the bar
// distance past P2 in units of the move's length q = (bar - i2) / (i2 - i1) shrinking them by
// sqrt(max(1 - q^2, 0)); they close once the move's length in bars has passed.
#include <algorithm>
#include <array>
#include <cmath>

#include "core/series.hpp"
#include "core/swing_tracker.hpp"

namespace quorva::indicators {

namespace {

class FibArcs final : public BarSeries<FibArcs> {
 public:
  std::optional<double> step(const Candle& bar) {
    swings_.step(bar.high, bar.low);
    if (swings_.size() < 2) return std::nullopt;
    const SwingPoint& p1 = swings_[0];
    const SwingPoint& p2 = swings_[1];
    const double q = (static_cast<double>(swings_.bar()) - static_cast<double>(p2.bar)) /
                     (static_cast<double>(p2.bar) - static_cast<double>(p1.bar));
    const double w = std::sqrt(std::max(1.0 - q * q, 0.0));
    const double move = p1.price - p2.price;
    for (std::size_t i = 0; i < kRatios.size(); ++i)
      outs_[i].value = p2.price + kRatios[i] * move * w;
    return outs_[0].value;
  }

  std::size_t warmup() const override { return 2; }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  static constexpr std::array<double, 3> kRatios{0.382, 0.5, 0.618};

  SwingTracker swings_{2};
  std::array<Output, 3> outs_{{{"arc_382", 0.0}, {"arc_500", 0.0}, {"arc_618", 0.0}}};
};

}  // namespace

Built make_fib_arcs() { return make<FibArcs>(); }

}  // namespace quorva::indicators
