// EvenBetterSinewave: a cycle sinewave normalised to [-1, 1].
// High-pass (one pole, high-pass period n): alpha = (1 - sin(2 pi / n)) / cos(2 pi / n);
// hp = 0.5 (1 + alpha) (x - x1) + alpha hp1, 0 at the first close.
// f = the two-pole smoother (smoothing period) of hp, its first two inputs passed through.
// From the third close: wave = (f + f1 + f2) / 3, power = (f^2 + f1^2 + f2^2) / 3;
// value wave / sqrt(power) clamped to [-1, 1], or 0 when power is 0.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/series.hpp"
#include "core/two_pole_state.hpp"

namespace quorva::indicators {

namespace {

class EvenBetterSinewave final : public CloseSeries<EvenBetterSinewave> {
 public:
  EvenBetterSinewave(std::size_t hp_period, std::size_t smooth_period) : ss_(smooth_period) {
    const double w = 2.0 * std::numbers::pi / static_cast<double>(hp_period);
    alpha_ = (1.0 - std::sin(w)) / std::cos(w);
    k_in_ = 0.5 * (1.0 + alpha_);
  }

  std::optional<double> step(double x) {
    const double hp = seen_ >= 1 ? k_in_ * (x - x1_) + alpha_ * hp1_ : 0.0;
    x1_ = x;
    hp1_ = hp;
    const double f = ss_.step(hp);
    f2_ = f1_;
    f1_ = f0_;
    f0_ = f;
    if (seen_ < 3) ++seen_;
    if (seen_ < 3) return std::nullopt;
    const double wave = (f0_ + f1_ + f2_) / 3.0;
    const double power = (f0_ * f0_ + f1_ * f1_ + f2_ * f2_) / 3.0;
    if (!(power > 0.0)) return 0.0;
    return std::clamp(wave / std::sqrt(power), -1.0, 1.0);
  }
  std::size_t warmup() const override { return 3; }

 private:
  TwoPoleSmoother ss_;
  double alpha_ = 0.0;
  double k_in_ = 0.0;
  int seen_ = 0;  // closes seen, capped at 3
  double x1_ = 0.0;
  double hp1_ = 0.0;
  double f0_ = 0.0, f1_ = 0.0, f2_ = 0.0;
};

}  // namespace

Built make_even_better_sinewave(Count hp_period, Count smoothing_period) {
  QUORVA_CHECK(check_period(hp_period));
  QUORVA_CHECK(check_period(smoothing_period));
  return make<EvenBetterSinewave>(hp_period, smoothing_period);
}

}  // namespace quorva::indicators
