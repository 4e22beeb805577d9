// CyberneticCycle: the cycle component of a four-close smoothing, with the trend alpha
// a = 2 / (n + 1).
// Smooth: s = (x + 2 x1 + 2 x2 + x3) / 6 once three previous closes exist, otherwise s = x.
// Recursion, once two previous smooth values and two previous cycle values exist (from the third
// close): cycle = (1 - a/2)^2 (s - 2 s1 + s2) + 2 (1 - a) c1 - (1 - a)^2 c2.
// Start-up, at the first two closes: cycle = (x - 2 x1 + x2) / 4, a missing x1 or x2 replaced
// by x (0 at the first close).
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class CyberneticCycle final : public CloseSeries<CyberneticCycle> {
 public:
  explicit CyberneticCycle(std::size_t period) {
    const double a = 2.0 / (static_cast<double>(period) + 1.0);
    k_s_ = (1.0 - a / 2.0) * (1.0 - a / 2.0);
    k_c1_ = 2.0 * (1.0 - a);
    k_c2_ = (1.0 - a) * (1.0 - a);
  }

  std::optional<double> step(double x) {
    const double s = seen_ >= 3 ? (x + 2.0 * x1_ + 2.0 * x2_ + x3_) / 6.0 : x;
    double c;
    if (seen_ >= 2) {
      c = k_s_ * (s - 2.0 * s1_ + s2_) + k_c1_ * c1_ - k_c2_ * c2_;
    } else {
      const double x1 = seen_ >= 1 ? x1_ : x;
      c = (x - 2.0 * x1 + x) / 4.0;
    }
    x3_ = x2_;
    x2_ = x1_;
    x1_ = x;
    s2_ = s1_;
    s1_ = s;
    c2_ = c1_;
    c1_ = c;
    if (seen_ < 3) ++seen_;
    return c;
  }
  std::size_t warmup() const override { return 1; }

 private:
  double k_s_, k_c1_, k_c2_;
  int seen_ = 0;  // closes seen, capped at 3
  double x1_ = 0.0;
  double x2_ = 0.0;
  double x3_ = 0.0;
  double s1_ = 0.0;
  double s2_ = 0.0;
  double c1_ = 0.0;
  double c2_ = 0.0;
};

}  // namespace

Built make_cybernetic_cycle(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<CyberneticCycle>(period);
}

}  // namespace quorva::indicators
