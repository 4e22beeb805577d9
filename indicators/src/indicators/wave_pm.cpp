// WavePm (Whistler's wave power meter): the current wave power, the population variance v of the
// last n closes, against its recent average, the mean of the `lookback` variances before it:
// 100 tanh(sqrt(v / average)), from 0 (no wave) towards 100 (a wave well above its usual size);
// 0 while that average is 0. The first value comes at close n + lookback.
#include <cmath>

#include "core/series.hpp"
#include "core/shifted_moments.hpp"
#include "core/sum_ring.hpp"

namespace quorva::indicators {

namespace {

class WavePm final : public CloseSeries<WavePm> {
 public:
  WavePm(std::size_t n, std::size_t lookback)
      : moments_(n), past_(lookback), warmup_(n + lookback) {}

  std::optional<double> step(double x) {
    moments_.push(x);
    if (!moments_.full()) return std::nullopt;
    const double v = moments_.variance();
    std::optional<double> out;
    if (past_.full()) {
      const double avg = *past_.mean();
      out = avg > 0.0 ? 100.0 * std::tanh(std::sqrt(v / avg)) : 0.0;
    }
    past_.push(v);
    return out;
  }
  std::size_t warmup() const override { return warmup_; }

 private:
  MovingMoments moments_;
  SumRing past_;
  std::size_t warmup_;
};

}  // namespace

Built make_wave_pm(Count period, Count lookback) {
  QUORVA_CHECK(check_period(period));
  QUORVA_CHECK(check_period(lookback));
  return make<WavePm>(period, lookback);
}

}  // namespace quorva::indicators
