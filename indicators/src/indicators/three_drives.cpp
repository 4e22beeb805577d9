// ThreeDrives: seven points P0..P6, three drives (legs 2, 4, 6) each 1.13-1.75 times the
// correction before it, the drives alike within 20 % and the corrections within 30 %.
#include <array>

#include "core/swing_pattern.hpp"

namespace quorva::indicators {

namespace {

class ThreeDrives final : public SwingPattern<ThreeDrives, 7> {
 public:
  double test(const SwingPoint* p) const {
    std::array<double, 7> leg{};
    for (std::size_t k = 1; k < 7; ++k) leg[k] = std::fabs(p[k].price - p[k - 1].price);
    for (std::size_t k = 2; k < 7; k += 2) {
      if (!in_range(leg[k] / leg[k - 1], 1.13, 1.75)) return 0.0;
    }
    if (!alike(leg[2], leg[4], 0.2) || !alike(leg[4], leg[6], 0.2)) return 0.0;
    if (!alike(leg[1], leg[3], 0.3) || !alike(leg[3], leg[5], 0.3)) return 0.0;
    return by_last_low(p[6]);
  }

 private:
  static bool alike(double a, double b, double tol) {
    return std::fabs(a - b) <= tol * std::max({a, b, DBL_MIN});
  }
};

}  // namespace

Built make_three_drives() { return make<ThreeDrives>(); }

}  // namespace quorva::indicators
