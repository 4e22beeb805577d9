// DerivativeOscillator: the RSI double-smoothed by two EMAs, minus an SMA(signal) of that.
// Its first value comes at close rsi + ema1 + ema2 + signal - 2, which is its warmup.
#include "core/rsi_state.hpp"
#include "core/series.hpp"
#include "core/smoothing.hpp"

namespace quorva::indicators {

namespace {

class DerivativeOscillator final : public CloseSeries<DerivativeOscillator> {
 public:
  DerivativeOscillator(std::size_t rsi, std::size_t ema1, std::size_t ema2, std::size_t signal)
      : rsi_(rsi),
        ema1_(ema1),
        ema2_(ema2),
        signal_(signal),
        warmup_(rsi + ema1 + ema2 + signal - 2) {}

  std::optional<double> step(double x) {
    auto r = rsi_.push(x);
    if (!r) return std::nullopt;
    auto e1 = ema1_.push(*r);
    if (!e1) return std::nullopt;
    auto e = ema2_.push(*e1);
    if (!e) return std::nullopt;
    auto s = signal_.push(*e);
    if (!s) return std::nullopt;
    return *e - *s;
  }
  std::size_t warmup() const override { return warmup_; }

 private:
  RsiState rsi_;
  EmaSeed ema1_;
  EmaSeed ema2_;
  SmaState signal_;
  std::size_t warmup_;
};

}  // namespace

Built make_derivative_oscillator(Count rsi_period, Count ema_1, Count ema_2, Count signal) {
  for (Count n : {rsi_period, ema_1, ema_2, signal}) QUORVA_CHECK(check_period(n));
  return make<DerivativeOscillator>(rsi_period, ema_1, ema_2, signal);
}

}  // namespace quorva::indicators
