// Crab: the harmonic X-A-B-C-D pattern with |AB/XA| 0.382-0.618, |BC/AB| 0.382-0.886,
// |CD/BC| 2.24-3.618 and |AD/XA| 1.55-1.65 (bounds inclusive, tested in this order);
// bullish when D is a swing low.
#include "core/swing_pattern.hpp"

namespace quorva::indicators {

namespace {

class Crab final : public SwingPattern<Crab, 5> {
 public:
  static constexpr HarmonicBounds kBounds{0.382, 0.618, 0.382, 0.886, 2.24, 3.618, 1.55, 1.65};

  double test(const SwingPoint* p) const { return xabcd(p, kBounds); }
};

}  // namespace

Built make_crab() { return make<Crab>(); }

}  // namespace quorva::indicators
