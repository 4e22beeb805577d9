// Cypher: X-A-B-C-D with |AB/XA| in [0.382; 0.618], C extending XA to 1.272-1.414 of it
// (|XC/XA|) and D retracing 0.74-0.83 of XC (|CD/XC|); bullish when D is a swing low.
#include "core/swing_pattern.hpp"

namespace quorva::indicators {

namespace {

class Cypher final : public SwingPattern<Cypher, 5> {
 public:
  double test(const SwingPoint* p) const {
    const double xa = p[1].price - p[0].price;
    const double ab = p[2].price - p[1].price;
    const double xc = p[3].price - p[0].price;
    const double cd = p[4].price - p[3].price;
    if (!in_range(std::fabs(ab / xa), 0.382, 0.618)) return 0.0;
    if (!in_range(std::fabs(xc / xa), 1.272, 1.414)) return 0.0;
    if (!in_range(std::fabs(cd / xc), 0.74, 0.83)) return 0.0;
    return by_last_low(p[4]);
  }
};

}  // namespace

Built make_cypher() { return make<Cypher>(); }

}  // namespace quorva::indicators
