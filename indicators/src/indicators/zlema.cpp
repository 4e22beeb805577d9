// Zlema: the zero-lag EMA. With lag = floor((period - 1) / 2), each close is de-lagged as
// d = 2 * x - (the close lag steps back), and the EMA(period) of d is the value.
#include "core/series.hpp"
#include "core/zlema_state.hpp"

namespace quorva::indicators {

namespace {

class Zlema final : public CloseSeries<Zlema> {
 public:
  explicit Zlema(std::size_t period) : zlema_(period), warmup_(ZlemaState::warmup(period)) {}

  std::optional<double> step(double x) { return zlema_.push(x); }
  std::size_t warmup() const override { return warmup_; }

 private:
  ZlemaState zlema_;
  std::size_t warmup_;
};

}  // namespace

Built make_zlema(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<Zlema>(period);
}

}  // namespace quorva::indicators
