// FibTimeZones: bars elapsed since the newest swing point, b, against the zones 1, 2, 3, 5, 8,
// 13, ...: "on_zone" is 1 when b is a zone, "bars_to_next" the distance to the next zone above b.
#include <array>
#include <cstdint>

#include "core/series.hpp"
#include "core/swing_tracker.hpp"

namespace quorva::indicators {

namespace {

class FibTimeZones final : public BarSeries<FibTimeZones> {
 public:
  std::optional<double> step(const Candle& bar) {
    swings_.step(bar.high, bar.low);
    if (swings_.size() < 1) return std::nullopt;
    const std::uint64_t b = swings_.bar() - swings_.newest().bar;
    std::uint64_t zone = 1;
    std::uint64_t next = 2;
    bool on_zone = false;
    while (zone <= b) {
      on_zone = on_zone || zone == b;
      const std::uint64_t after = zone + next;
      zone = next;
      next = after;
    }
    outs_[0].value = on_zone ? 1.0 : 0.0;
    outs_[1].value = static_cast<double>(zone - b);
    return outs_[0].value;
  }

  std::size_t warmup() const override { return 2; }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  SwingTracker swings_{2};
  std::array<Output, 2> outs_{{{"on_zone", 0.0}, {"bars_to_next", 0.0}}};
};

}  // namespace

Built make_fib_time_zones() { return make<FibTimeZones>(); }

}  // namespace quorva::indicators
