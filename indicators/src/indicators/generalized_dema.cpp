// GeneralizedDema: e1 * (v + 1) - e2 * v, with e2 the EMA of e1 and v the volume factor.
#include <cmath>

#include "core/ema_cascade.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class GeneralizedDema final : public CloseSeries<GeneralizedDema> {
 public:
  GeneralizedDema(std::size_t period, double v) : ema_(period), period_(period), v_(v) {}

  std::optional<double> step(double x) {
    if (!ema_.push(x)) return std::nullopt;
    return ema_.value(0) * (v_ + 1.0) - ema_.value(1) * v_;
  }
  std::size_t warmup() const override { return 2 * period_ - 1; }

 private:
  EmaCascade<2> ema_;
  std::size_t period_;
  double v_;
};

}  // namespace

Built make_generalized_dema(Count period, Real volume_factor) {
  QUORVA_CHECK(check_period(period));
  const double v = volume_factor;
  if (!std::isfinite(v) || !(v >= 0.0 && v <= 1.0))
    return Err{
        IndicatorError::invalid_period("GD volume factor must be a finite value in [0.0, 1.0]")};
  return make<GeneralizedDema>(period, v);
}

}  // namespace quorva::indicators
