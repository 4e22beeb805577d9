// TdTrap: when the middle of three bars lies inside the first (lower high, higher low), +1 when the
// third closes above the inside bar's high, -1 when it closes below its low; else 0.
#include <array>

#include "core/prior_bars.hpp"

namespace quorva::indicators {

namespace {

class TdTrap final : public PriorBarsPattern<TdTrap, 2> {
 public:
  double score(const std::array<Candle, 2>& prior, const Candle& bar) const {
    const Candle& b1 = prior[0];
    const Candle& b2 = prior[1];
    if (!(b2.high < b1.high && b2.low > b1.low)) return 0.0;
    if (bar.close > b2.high) return 1.0;
    if (bar.close < b2.low) return -1.0;
    return 0.0;
  }
};

}  // namespace

Built make_td_trap() { return make<TdTrap>(); }

}  // namespace quorva::indicators
