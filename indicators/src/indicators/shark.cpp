// Shark: the harmonic X-A-B-C-D pattern with |AB/XA| 1.13-1.618, |BC/AB| 1.618-2.24,
// |CD/BC| 0.382-0.886 and |AD/XA| 0.886-1.13 (bounds inclusive, tested in this order);
// bullish when D is a swing low.
#include "core/swing_pattern.hpp"

namespace quorva::indicators {

namespace {

class Shark final : public SwingPattern<Shark, 5> {
 public:
  static constexpr HarmonicBounds kBounds{1.13, 1.618, 1.618, 2.24, 0.382, 0.886, 0.886, 1.13};

  double test(const SwingPoint* p) const { return xabcd(p, kBounds); }
};

}  // namespace

Built make_shark() { return make<Shark>(); }

}  // namespace quorva::indicators
