// InstantaneousTrendline: a zero-lag trendline with the trend alpha a = 2 / (n + 1).
// Start-up, for the first 7 closes: it = (x + 2 x1 + x2) / 4, a missing x1 or x2 replaced by x.
// From the 8th close: it = (a - a^2/4) x + 0.5 a^2 x1 - (a - 0.75 a^2) x2 + 2 (1 - a) it1
// - (1 - a)^2 it2, with the two previous closes and trendline values.
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class InstantaneousTrendline final : public CloseSeries<InstantaneousTrendline> {
 public:
  explicit InstantaneousTrendline(std::size_t period) {
    const double a = 2.0 / (static_cast<double>(period) + 1.0);
    k_x_ = a - a * a / 4.0;
    k_x1_ = 0.5 * a * a;
    k_x2_ = a - 0.75 * a * a;
    k_it1_ = 2.0 * (1.0 - a);
    k_it2_ = (1.0 - a) * (1.0 - a);
  }

  std::optional<double> step(double x) {
    double it;
    if (seen_ < 7) {
      const double x1 = seen_ >= 1 ? x1_ : x;
      const double x2 = seen_ >= 2 ? x2_ : x;
      it = (x + 2.0 * x1 + x2) / 4.0;
      ++seen_;
    } else {
      it = k_x_ * x + k_x1_ * x1_ - k_x2_ * x2_ + k_it1_ * it1_ - k_it2_ * it2_;
    }
    x2_ = x1_;
    x1_ = x;
    it2_ = it1_;
    it1_ = it;
    return it;
  }
  std::size_t warmup() const override { return 1; }

 private:
  double k_x_, k_x1_, k_x2_, k_it1_, k_it2_;
  int seen_ = 0;  // closes seen, capped at 7
  double x1_ = 0.0;
  double x2_ = 0.0;
  double it1_ = 0.0;
  double it2_ = 0.0;
};

}  // namespace

Built make_instantaneous_trendline(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<InstantaneousTrendline>(period);
}

}  // namespace quorva::indicators
