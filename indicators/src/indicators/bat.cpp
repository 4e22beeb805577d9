// Bat: the harmonic X-A-B-C-D pattern with |AB/XA| in [0.382; 0.5], |BC/AB| in
// [0.382; 0.886], |CD/BC| in [1.618; 2.618] and |AD/XA| in [0.84; 0.93]; bullish when D is a swing low.
#include "core/swing_pattern.hpp"
#include "registry/factories.hpp"

namespace quorva::indicators {

namespace {

class Bat final : public SwingPattern<Bat, 5> {
 public:
  static constexpr HarmonicBounds kBounds{0.382, 0.5, 0.382, 0.886, 1.618, 2.618, 0.84, 0.93};

  double test(const SwingPoint* p) const { return xabcd(p, kBounds); }
};

}  // namespace

Built make_bat(const Params&) { return make<Bat>(); }

}  // namespace quorva::indicators
