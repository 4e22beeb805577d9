// Wedge: two highs and two lows moving the same way at different speeds. A rising wedge (lows
// rising faster than highs) gives -1, a falling wedge (highs falling faster than lows) +1.
#include "core/swing_pattern.hpp"

namespace quorva::indicators {

namespace {

class Wedge final : public SwingPattern<Wedge, 4> {
 public:
  double test(const SwingPoint* p) const {
    const HighsLows s = highs_lows(p);
    const double dh = s.h2 - s.h1;
    const double dl = s.l2 - s.l1;
    if (dl > dh && dl > 0.0 && dh > 0.0) return -1.0;
    if (dl < 0.0 && dh < 0.0 && dh < dl) return 1.0;
    return 0.0;
  }
};

}  // namespace

Built make_wedge() { return make<Wedge>(); }

}  // namespace quorva::indicators
