// GoldenPocket: the zone between the 0.618 and 0.65 retracements of the last swing move
// P1 -> P2, as "low", "mid" and "high".
#include <algorithm>
#include <array>

#include "core/order_stats.hpp"
#include "core/series.hpp"
#include "core/swing_tracker.hpp"

namespace quorva::indicators {

namespace {

class GoldenPocket final : public BarSeries<GoldenPocket> {
 public:
  std::optional<double> step(const Candle& bar) {
    swings_.step(bar.high, bar.low);
    if (swings_.size() < 2) return std::nullopt;
    const double p1 = swings_[0].price;
    const double p2 = swings_[1].price;
    const double u = p2 + 0.618 * (p1 - p2);
    const double v = p2 + 0.65 * (p1 - p2);
    const double low = std::min(u, v);
    const double high = std::max(u, v);
    outs_[0].value = low;
    outs_[1].value = midpoint(low, high);
    outs_[2].value = high;
    return outs_[0].value;
  }

  std::size_t warmup() const override { return 2; }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  SwingTracker swings_{2};
  std::array<Output, 3> outs_{{{"low", 0.0}, {"mid", 0.0}, {"high", 0.0}}};
};

}  // namespace

Built make_golden_pocket() { return make<GoldenPocket>(); }

}  // namespace quorva::indicators
