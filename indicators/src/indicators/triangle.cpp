// Triangle: ascending (level highs, lows up more than 3 %) +1; descending (level lows, highs
// down more than 3 %) -1; symmetrical (both converging by more than 3 %) by the last swing:
// -1 on a swing high, +1 on a swing low. The ascending test runs first.
#include "core/swing_pattern.hpp"

namespace quorva::indicators {

namespace {

class Triangle final : public SwingPattern<Triangle, 4> {
 public:
  double test(const SwingPoint* p) const {
    const HighsLows s = highs_lows(p);
    const bool highs_level = roughly_equal(s.h1, s.h2);
    const bool lows_level = roughly_equal(s.l1, s.l2);
    const bool lows_up = s.l2 > 1.03 * s.l1;
    const bool highs_down = s.h2 < 0.97 * s.h1;
    if (highs_level && lows_up) return 1.0;
    if (lows_level && highs_down) return -1.0;
    if (!highs_level && !lows_level && highs_down && lows_up) return by_last_low(p[3]);
    return 0.0;
  }
};

}  // namespace

Built make_triangle() { return make<Triangle>(); }

}  // namespace quorva::indicators
