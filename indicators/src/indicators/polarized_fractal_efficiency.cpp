// PolarizedFractalEfficiency (Hannula): the straight-line distance between the close n bars ago
// and now, sqrt(d^2 + n^2) with d = close - close n bars ago, over the path length
// sum of sqrt(change^2 + 1) of the last n changes, times 100 and signed like d (0 when d = 0);
// then an exponential average over `smoothing` values seeded with their mean. The first raw value
// comes at close n + 1, the first published value at close n + smoothing.
#include <cmath>

#include "core/series.hpp"
#include "core/smoothing.hpp"
#include "core/sum_ring.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class PolarizedFractalEfficiency final : public CloseSeries<PolarizedFractalEfficiency> {
 public:
  PolarizedFractalEfficiency(std::size_t n, std::size_t smoothing)
      : closes_(n + 1),
        path_(n),
        ema_(smoothing),
        n_(n),
        dn_(static_cast<double>(n)),
        warmup_(n + smoothing) {}

  std::optional<double> step(double x) {
    if (!closes_.empty()) {
      const double c = x - closes_.newest();
      path_.push(std::sqrt(c * c + 1.0));
    }
    closes_.push(x);
    if (!path_.full()) return std::nullopt;
    const double d = x - closes_.oldest();
    const double sign = d > 0.0 ? 1.0 : (d < 0.0 ? -1.0 : 0.0);
    const double raw = sign * 100.0 * std::sqrt(d * d + dn_ * dn_) / path_.sum();
    return ema_.push(raw);
  }
  std::size_t warmup() const override { return warmup_; }

 private:
  Window<double> closes_;
  SumRing path_;
  EmaSeed ema_;
  std::size_t n_;
  double dn_;
  std::size_t warmup_;
};

}  // namespace

Built make_polarized_fractal_efficiency(Count period, Count smoothing) {
  QUORVA_CHECK(check_period(period));
  QUORVA_CHECK(check_period(smoothing));
  return make<PolarizedFractalEfficiency>(period, smoothing);
}

}  // namespace quorva::indicators
