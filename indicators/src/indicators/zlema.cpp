// Zlema: the zero-lag EMA. With lag = floor((period - 1) / 2), each close is de-lagged as
// d = 2 * x - (the close lag steps back), and the EMA(period) of d is the value.
#include <cmath>

#include "core/series.hpp"
#include "core/smoothing.hpp"
#include "core/window.hpp"
#include "registry/factories.hpp"

namespace quorva::indicators {

namespace {

class Zlema final : public CloseSeries<Zlema> {
 public:
  explicit Zlema(std::size_t period)
      : closes_((period - 1) / 2 + 1), ema_(period), warmup_(period + (period - 1) / 2) {}

  std::optional<double> step(double x) {
    closes_.push(x);
    if (!closes_.full()) return std::nullopt;
    const double d = std::fma(x, 2.0, -closes_.oldest());
    if (!std::isfinite(d)) return std::nullopt;
    return ema_.push(d);
  }
  std::size_t warmup() const override { return warmup_; }

 private:
  Window<double> closes_;
  EmaSeed ema_;
  std::size_t warmup_;
};

}  // namespace

Built make_zlema(const Params& p) {
  QUORVA_CHECK(check_period(p.count(0)));
  return make<Zlema>(p.count(0));
}

}  // namespace quorva::indicators
