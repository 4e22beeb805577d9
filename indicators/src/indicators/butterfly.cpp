// Butterfly: the harmonic X-A-B-C-D pattern with |AB/XA| 0.74-0.84, |BC/AB| 0.382-0.886,
// |CD/BC| 1.618-2.618 and |AD/XA| 1.27-1.618 (bounds inclusive, tested in this order);
// bullish when D is a swing low.
#include "core/swing_pattern.hpp"

namespace quorva::indicators {

namespace {

class Butterfly final : public SwingPattern<Butterfly, 5> {
 public:
  static constexpr HarmonicBounds kBounds{0.74, 0.84, 0.382, 0.886, 1.618, 2.618, 1.27, 1.618};

  double test(const SwingPoint* p) const { return xabcd(p, kBounds); }
};

}  // namespace

Built make_butterfly() { return make<Butterfly>(); }

}  // namespace quorva::indicators
