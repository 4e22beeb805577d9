// Abcd: A-B-C-D with BC retracing 0.382-0.886 of AB, CD extending 1.13-2.618 of BC, and the
// two impulse legs AB and CD equal within 10 %; bullish when D is a swing low.
#include "core/swing_pattern.hpp"

namespace quorva::indicators {

namespace {

class Abcd final : public SwingPattern<Abcd, 4> {
 public:
  double test(const SwingPoint* p) const {
    const double ab = std::fabs(p[1].price - p[0].price);
    const double bc = std::fabs(p[1].price - p[2].price);
    const double cd = std::fabs(p[3].price - p[2].price);
    if (!in_range(bc / ab, 0.382, 0.886)) return 0.0;
    if (!in_range(cd / bc, 1.13, 2.618)) return 0.0;
    if (!(std::fabs(ab - cd) <= 0.1 * std::max({ab, cd, DBL_MIN}))) return 0.0;
    return by_last_low(p[3]);
  }
};

}  // namespace

Built make_abcd() { return make<Abcd>(); }

}  // namespace quorva::indicators
