// ZeroLagMacd: macd = Zlema(fast) - Zlema(slow) of the close once both yield; signal =
// Zlema(signal) of macd; histogram = macd - signal. Yields macd from the first signal value
// (outputs macd, signal, histogram).
#include "core/macd_lines.hpp"
#include "core/series.hpp"
#include "core/zlema_state.hpp"

namespace quorva::indicators {

namespace {

class ZeroLagMacd final : public CloseSeries<ZeroLagMacd> {
 public:
  ZeroLagMacd(std::size_t fast, std::size_t slow, std::size_t signal)
      : lines_(fast, slow, signal),
        warmup_(ZlemaState::warmup(slow) + ZlemaState::warmup(signal) - 1) {}

  std::optional<double> step(double x) { return lines_.push(x); }
  std::span<const Output> outputs() const override { return lines_.outputs(); }
  std::size_t warmup() const override { return warmup_; }

 private:
  MacdLines<ZlemaState> lines_;
  std::size_t warmup_;
};

}  // namespace

Built make_zero_lag_macd(Count fast, Count slow, Count signal) {
  QUORVA_CHECK(check_period(fast));
  QUORVA_CHECK(check_period(slow));
  QUORVA_CHECK(check_period(signal));
  if (!(fast < slow))
    return Err{
        IndicatorError::invalid_period("ZeroLagMACD fast period must be strictly less than slow")};
  return make<ZeroLagMacd>(fast, slow, signal);
}

}  // namespace quorva::indicators
