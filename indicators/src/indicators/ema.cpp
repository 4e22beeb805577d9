// Ema: the exponential moving average, seeded with the mean of the first `period` closes.
#include "core/series.hpp"
#include "core/smoothing.hpp"

namespace quorva::indicators {

namespace {

class Ema final : public CloseSeries<Ema> {
 public:
  explicit Ema(std::size_t period) : ema_(period) {}

  std::optional<double> step(double x) { return ema_.push(x); }
  std::size_t warmup() const override { return ema_.period(); }

 private:
  EmaSeed ema_;
};

}  // namespace

Built make_ema(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<Ema>(period);
}

}  // namespace quorva::indicators
