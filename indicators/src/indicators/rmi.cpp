// Rmi: the relative momentum index, an RSI whose change is taken against the close `momentum`
// steps back; Wilder seeding and smoothing over `period`.
#include "core/rsi_state.hpp"
#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class Rmi final : public CloseSeries<Rmi> {
 public:
  Rmi(std::size_t period, std::size_t momentum)
      : rsi_(period), closes_(momentum + 1), warmup_(period + momentum) {}

  std::optional<double> step(double x) {
    closes_.push(x);
    if (!closes_.full()) return std::nullopt;
    return rsi_.push_change(x - closes_.oldest());
  }
  std::size_t warmup() const override { return warmup_; }

 private:
  RsiState rsi_;
  Window<double> closes_;
  std::size_t warmup_;
};

}  // namespace

Built make_rmi(Count period, Count momentum) {
  QUORVA_CHECK(check_period(period));
  QUORVA_CHECK(check_period(momentum));
  return make<Rmi>(period, momentum);
}

}  // namespace quorva::indicators
