// Jma: Jurik's adaptive average in its published three-stage form. beta = 0.45(n - 1) /
// (0.45(n - 1) + 2), alpha = beta^power, phase ratio clamp(phase / 100 + 1.5, 0.5, 2.5).
// The first close is the first value.
#include <algorithm>
#include <cmath>

#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class Jma final : public CloseSeries<Jma> {
 public:
  Jma(std::size_t period, double phase, std::uint32_t power) {
    // Period 10 gives beta ≈ 0.669; period 1 gives beta = alpha = 0, so the value equals each
    // close.
    const double k = 0.45 * (static_cast<double>(period) - 1.0);
    beta_ = k / (k + 2.0);
    // Power is 1 to 4 and beta is below 1, so a higher power lowers alpha and lets e0 follow the
    // close more quickly.
    alpha_ = std::pow(beta_, static_cast<double>(power));
    // Phase 0 gives a ratio of 1.5; phases at or beyond ±100 hit the 0.5 and 2.5 limits.
    pr_ = std::clamp(phase / 100.0 + 1.5, 0.5, 2.5);
  }

  std::optional<double> step(double x) {
    // Seeding e0 and value with the first close keeps later steps from starting at 0.
    if (!started_) {
      started_ = true;
      e0_ = x;
      value_ = x;
      return value_;
    }
    e0_ = e0_ * alpha_ + x * (1.0 - alpha_);
    e1_ = beta_ * e1_ + (1.0 - beta_) * (x - e0_);
    const double oma = 1.0 - alpha_;
    e2_ = alpha_ * alpha_ * e2_ + (e0_ + pr_ * e1_ - value_) * (oma * oma);
    value_ = value_ + e2_;
    return value_;
  }
  std::size_t warmup() const override { return 1; }

 private:
  double beta_, alpha_, pr_;
  bool started_ = false;
  double e0_ = 0.0, e1_ = 0.0, e2_ = 0.0, value_ = 0.0;
};

}  // namespace

Built make_jma(Count period, Real phase, U32 power) {
  QUORVA_CHECK(check_period(period));
  if (!std::isfinite(phase))
    return Err{IndicatorError::invalid_period("JMA phase must be a finite value")};
  if (power < 1 || power > 4)
    return Err{IndicatorError::invalid_period("JMA power must be in 1..=4")};
  return make<Jma>(period, phase, power);
}

}  // namespace quorva::indicators
