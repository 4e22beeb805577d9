// Dema: double exponential average, 2 * e1 - e2 with e2 the EMA of e1.
#include "core/ema_cascade.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class Dema final : public CloseSeries<Dema> {
 public:
  explicit Dema(std::size_t period) : ema_(period), period_(period) {}

  std::optional<double> step(double x) {
    if (!ema_.push(x)) return std::nullopt;
    return 2.0 * ema_.value(0) - ema_.value(1);
  }
  std::size_t warmup() const override { return 2 * period_ - 1; }

 private:
  EmaCascade<2> ema_;
  std::size_t period_;
};

}  // namespace

Built make_dema(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<Dema>(period);
}

}  // namespace quorva::indicators
