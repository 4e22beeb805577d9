// TripleTopBottom: the first, third and fifth of five swings at one level (each within 3 % of
// the next); a triple top (-1) on swing highs, a triple bottom (+1) on swing lows.
#include "core/swing_pattern.hpp"

namespace quorva::indicators {

namespace {

class TripleTopBottom final : public SwingPattern<TripleTopBottom, 5> {
 public:
  double test(const SwingPoint* p) const {
    if (!roughly_equal(p[0].price, p[2].price) || !roughly_equal(p[2].price, p[4].price)) return 0.0;
    return by_last_low(p[4]);
  }
};

}  // namespace

Built make_triple_top_bottom() { return make<TripleTopBottom>(); }

}  // namespace quorva::indicators
