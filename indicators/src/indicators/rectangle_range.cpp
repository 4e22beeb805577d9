// RectangleRange: two highs level within 3 % and two lows level within 3 %; -1 when the range
// ends on a swing high, +1 when it ends on a swing low.
#include "core/swing_pattern.hpp"

namespace quorva::indicators {

namespace {

class RectangleRange final : public SwingPattern<RectangleRange, 4> {
 public:
  double test(const SwingPoint* p) const {
    const HighsLows s = highs_lows(p);
    if (!roughly_equal(s.h1, s.h2) || !roughly_equal(s.l1, s.l2)) return 0.0;
    return by_last_low(p[3]);
  }
};

}  // namespace

Built make_rectangle_range() { return make<RectangleRange>(); }

}  // namespace quorva::indicators
