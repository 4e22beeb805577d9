// FisherTransform: the close's position in its last `period` closes, smoothed and mapped through
// the Fisher transform. Once the window is full: v = fma((x - L) / (H - L), 2, -1) (0 when
// H - L is not above 0); s = fma(v, 0.33, 0.67 s_prev), s_prev from 0, kept unclamped;
// c = s clamped to [-0.999, 0.999]; value 0.5 ln((1 + c) / (1 - c)).
#include <algorithm>
#include <cmath>

#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class FisherTransform final : public CloseSeries<FisherTransform> {
 public:
  explicit FisherTransform(std::size_t period) : w_(period) {}

  std::optional<double> step(double x) {
    w_.push(x);
    if (!w_.full()) return std::nullopt;
    double hi = -1.7976931348623157e308;
    double lo = 1.7976931348623157e308;
    w_.for_each([&](double v) {
      hi = std::max(hi, v);
      lo = std::min(lo, v);
    });
    const double range = hi - lo;
    const double v = range > 0.0 ? std::fma((x - lo) / range, 2.0, -1.0) : 0.0;
    s_ = std::fma(v, 0.33, 0.67 * s_);
    const double c = std::clamp(s_, -0.999, 0.999);
    return 0.5 * std::log((1.0 + c) / (1.0 - c));
  }
  std::size_t warmup() const override { return w_.capacity(); }

 private:
  Window<double> w_;
  double s_ = 0.0;
};

}  // namespace

Built make_fisher_transform(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<FisherTransform>(period);
}

}  // namespace quorva::indicators
