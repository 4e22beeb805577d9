// CupAndHandle: rims P1 and P3 level within 3 % around the cup P2, then a handle P4 that
// retraces part of the way back into the cup: +1 for a swing-low handle, -1 for the inverted form.
#include "core/swing_pattern.hpp"

namespace quorva::indicators {

namespace {

class CupAndHandle final : public SwingPattern<CupAndHandle, 4> {
 public:
  double test(const SwingPoint* p) const {
    const double rim = p[2].price, cup = p[1].price, handle = p[3].price;
    if (!roughly_equal(p[0].price, rim)) return 0.0;
    if (p[3].kind < 0) return cup < handle && handle < rim ? 1.0 : 0.0;
    return rim < handle && handle < cup ? -1.0 : 0.0;
  }
};

}  // namespace

Built make_cup_and_handle() { return make<CupAndHandle>(); }

}  // namespace quorva::indicators
