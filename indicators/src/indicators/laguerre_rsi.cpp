// LaguerreRsi: Ehlers' RSI over a four-element Laguerre filter. The first close fills the
// filter and yields 50; the value is 100 * CU / (CU + CD), clamped to [0, 100], or 50 when
// there is neither rise nor fall between the elements.
#include <algorithm>
#include <cmath>

#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class LaguerreRsi final : public CloseSeries<LaguerreRsi> {
 public:
  explicit LaguerreRsi(double gamma) : gamma_(gamma) {}

  std::optional<double> step(double x) {
    if (!started_) {
      started_ = true;
      l0_ = l1_ = l2_ = l3_ = x;
      return 50.0;
    }
    const double n0 = (1.0 - gamma_) * x + gamma_ * l0_;
    const double n1 = -gamma_ * n0 + l0_ + gamma_ * l1_;
    const double n2 = -gamma_ * n1 + l1_ + gamma_ * l2_;
    const double n3 = -gamma_ * n2 + l2_ + gamma_ * l3_;
    l0_ = n0;
    l1_ = n1;
    l2_ = n2;
    l3_ = n3;
    double cu = 0.0, cd = 0.0;
    for (double d : {n0 - n1, n1 - n2, n2 - n3}) {
      if (d >= 0.0) {
        cu += d;
      } else {
        cd += -d;
      }
    }
    if (!(cu + cd > 0.0)) return 50.0;
    return std::clamp(100.0 * cu / (cu + cd), 0.0, 100.0);
  }
  std::size_t warmup() const override { return 1; }

 private:
  double gamma_;
  bool started_ = false;
  double l0_ = 0.0, l1_ = 0.0, l2_ = 0.0, l3_ = 0.0;
};

}  // namespace

Built make_laguerre_rsi(Real gamma) {
  if (!std::isfinite(gamma) || !(gamma >= 0.0 && gamma <= 1.0))
    return Err{
        IndicatorError::invalid_period("LaguerreRSI gamma must be a finite value in [0, 1]")};
  return make<LaguerreRsi>(gamma);
}

}  // namespace quorva::indicators
