// CenterOfGravity: the balance point of the last `period` closes, with i = 0 for the newest:
// (n + 1) / 2 - sum (i + 1) x_i / sum x_i, both sums taken from the newest close back; 0 when
// |sum x_i| is not above 2.220446049250313e-16.
#include <cmath>

#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class CenterOfGravity final : public CloseSeries<CenterOfGravity> {
 public:
  explicit CenterOfGravity(std::size_t period) : w_(period) {}

  std::optional<double> step(double x) {
    w_.push(x);
    if (!w_.full()) return std::nullopt;
    double num = 0.0;
    double den = 0.0;
    for (std::size_t i = 0; i < w_.size(); ++i) {
      const double v = w_.back(i);
      num += static_cast<double>(i + 1) * v;
      den += v;
    }
    if (!(std::fabs(den) > 2.220446049250313e-16)) return 0.0;
    return (static_cast<double>(w_.size()) + 1.0) / 2.0 - num / den;
  }
  std::size_t warmup() const override { return w_.capacity(); }

 private:
  Window<double> w_;
};

}  // namespace

Built make_center_of_gravity(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<CenterOfGravity>(period);
}

}  // namespace quorva::indicators
