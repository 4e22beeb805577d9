// Tema: triple exponential average, 3 * e1 - 3 * e2 + e3 over a cascade of three EMAs.
#include "core/ema_cascade.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class Tema final : public CloseSeries<Tema> {
 public:
  explicit Tema(std::size_t period) : ema_(period), period_(period) {}

  std::optional<double> step(double x) {
    if (!ema_.push(x)) return std::nullopt;
    return 3.0 * ema_.value(0) - 3.0 * ema_.value(1) + ema_.value(2);
  }
  std::size_t warmup() const override { return 3 * period_ - 2; }

 private:
  EmaCascade<3> ema_;
  std::size_t period_;
};

}  // namespace

Built make_tema(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<Tema>(period);
}

}  // namespace quorva::indicators
