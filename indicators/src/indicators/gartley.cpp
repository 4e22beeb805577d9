// Gartley: the harmonic X-A-B-C-D pattern with |AB/XA| 0.55-0.7, |BC/AB| 0.382-0.886,
// |CD/BC| 1.13-1.618 and |AD/XA| 0.74-0.84 (bounds inclusive, tested in this order);
// bullish when D is a swing low.
#include "core/swing_pattern.hpp"

namespace quorva::indicators {

namespace {

class Gartley final : public SwingPattern<Gartley, 5> {
 public:
  static constexpr HarmonicBounds kBounds{0.55, 0.7, 0.382, 0.886, 1.13, 1.618, 0.74, 0.84};

  double test(const SwingPoint* p) const { return xabcd(p, kBounds); }
};

}  // namespace

Built make_gartley() { return make<Gartley>(); }

}  // namespace quorva::indicators
