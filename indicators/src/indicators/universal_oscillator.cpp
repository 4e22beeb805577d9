// UniversalOscillator (Ehlers): the white noise (close - close two bars ago) / 2, smoothed by the
// two-pole super smoother of band edge n (started with its first two inputs), divided by an
// automatic-gain peak: peak = 0.991 peak, raised to |filter| when that is larger; the ratio is
// clamped to [-1, 1], and 0 while the peak is 0. The first value comes at the third close.
#include <algorithm>
#include <cmath>

#include "core/series.hpp"
#include "core/two_pole_state.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class UniversalOscillator final : public CloseSeries<UniversalOscillator> {
 public:
  explicit UniversalOscillator(std::size_t n) : closes_(3), filter_(n) {}

  std::optional<double> step(double x) {
    closes_.push(x);
    if (!closes_.full()) return std::nullopt;
    const double noise = (x - closes_.oldest()) / 2.0;
    const double f = filter_.step(noise);
    peak_ = 0.991 * peak_;
    if (std::fabs(f) > peak_) peak_ = std::fabs(f);
    if (!(peak_ > 0.0)) return 0.0;
    return std::clamp(f / peak_, -1.0, 1.0);
  }
  std::size_t warmup() const override { return 3; }

 private:
  Window<double> closes_;
  TwoPoleSmoother filter_;
  double peak_ = 0.0;
};

}  // namespace

Built make_universal_oscillator(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<UniversalOscillator>(period);
}

}  // namespace quorva::indicators
