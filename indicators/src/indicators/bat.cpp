// Bat: the harmonic X-A-B-C-D pattern with |AB/XA| 0.382-0.5, |BC/AB| 0.382-0.886,
// |CD/BC| 1.618-2.618 and |AD/XA| 0.84-0.93 (bounds inclusive, tested in this order);
// bullish when D is a swing low.
#include "core/swing_pattern.hpp"

namespace quorva::indicators {

namespace {

class Bat final : public SwingPattern<Bat, 5> {
 public:
  static constexpr HarmonicBounds kBounds{0.382, 0.5, 0.382, 0.886, 1.618, 2.618, 0.84, 0.93};

  double test(const SwingPoint* p) const { return xabcd(p, kBounds); }
};

}  // namespace

Built make_bat() { return make<Bat>(); }

}  // namespace quorva::indicators
