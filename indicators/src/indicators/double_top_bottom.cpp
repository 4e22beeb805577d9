// DoubleTopBottom: the first and third of three swings at the same level within 3 %; a double top
// (-1) when they are swing highs, a double bottom (+1) when swing lows.
#include "core/swing_pattern.hpp"

namespace quorva::indicators {

namespace {

class DoubleTopBottom final : public SwingPattern<DoubleTopBottom, 3> {
 public:
  double test(const SwingPoint* p) const {
    if (!roughly_equal(p[0].price, p[2].price)) return 0.0;
    return by_last_low(p[2]);
  }
};

}  // namespace

Built make_double_top_bottom() { return make<DoubleTopBottom>(); }

}  // namespace quorva::indicators
