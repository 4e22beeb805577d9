// T3: Tillson's average, six EMA stages in cascade combined with coefficients of the volume
// factor v: (c2 * e5 + c1 * e6) + c3 * e4 + c4 * e3.
#include <cmath>

#include "core/ema_cascade.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class T3 final : public CloseSeries<T3> {
 public:
  T3(std::size_t period, double v) : ema_(period), period_(period) {
    const double v2 = v * v;
    const double v3 = v2 * v;
    c1_ = -v3;
    c2_ = 3.0 * v2 + 3.0 * v3;
    c3_ = -6.0 * v2 - 3.0 * v - 3.0 * v3;
    c4_ = 1.0 + 3.0 * v + v3 + 3.0 * v2;
  }

  std::optional<double> step(double x) {
    if (!ema_.push(x)) return std::nullopt;
    return (c2_ * ema_.value(4) + c1_ * ema_.value(5)) + c3_ * ema_.value(3) + c4_ * ema_.value(2);
  }
  std::size_t warmup() const override { return 6 * period_ - 5; }

 private:
  EmaCascade<6> ema_;
  std::size_t period_;
  double c1_, c2_, c3_, c4_;
};

}  // namespace

Built make_t3(Count period, Real volume_factor) {
  QUORVA_CHECK(check_period(period));
  const double v = volume_factor;
  if (!std::isfinite(v) || !(v >= 0.0 && v <= 1.0))
    return Err{
        IndicatorError::invalid_period("T3 volume factor must be a finite value in [0.0, 1.0]")};
  return make<T3>(period, v);
}

}  // namespace quorva::indicators
