// HeadAndShoulders: shoulders P1 and P5 level within 3 %, the head P3 beyond both, and the
// neckline points P2 and P4 level within 3 %; a top gives -1, an inverse (on swing lows) +1.
#include "core/swing_pattern.hpp"

namespace quorva::indicators {

namespace {

class HeadAndShoulders final : public SwingPattern<HeadAndShoulders, 5> {
 public:
  double test(const SwingPoint* p) const {
    const double s1 = p[0].price, n1 = p[1].price, head = p[2].price, n2 = p[3].price;
    const double s2 = p[4].price;
    if (!roughly_equal(s1, s2) || !roughly_equal(n1, n2)) return 0.0;
    if (p[4].kind > 0) return head > s1 && head > s2 ? -1.0 : 0.0;
    return head < s1 && head < s2 ? 1.0 : 0.0;
  }
};

}  // namespace

Built make_head_and_shoulders() { return make<HeadAndShoulders>(); }

}  // namespace quorva::indicators
