// FlagPennant: a pole P1 -> P2 followed by a flag P2 -> P3 shorter than half the pole; +1 when
// the pole rises (P2 a swing high), -1 when it falls.
#include "core/swing_pattern.hpp"

namespace quorva::indicators {

namespace {

class FlagPennant final : public SwingPattern<FlagPennant, 3> {
 public:
  double test(const SwingPoint* p) const {
    const double pole = p[1].price - p[0].price;
    if (pole == 0.0) return 0.0;
    if (!(std::fabs(p[2].price - p[1].price) < 0.5 * std::fabs(pole))) return 0.0;
    return p[1].kind > 0 ? 1.0 : -1.0;
  }
};

}  // namespace

Built make_flag_pennant() { return make<FlagPennant>(); }

}  // namespace quorva::indicators
