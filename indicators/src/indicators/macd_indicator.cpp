// MacdIndicator (alias Macd) and MacdFix. macd = EMA(fast) - EMA(slow) of the close, from the
// close that seeds the slow average; signal = EMA(signal) of macd; histogram = macd - signal.
// All three averages are seeded with the mean of their first inputs. Yields macd from the first
// signal value (outputs macd, signal, histogram). MacdFix is MacdIndicator(12, 26, signal).
#include "core/macd_lines.hpp"
#include "core/series.hpp"
#include "core/smoothing.hpp"

namespace quorva::indicators {

namespace {

class MacdIndicator final : public CloseSeries<MacdIndicator> {
 public:
  MacdIndicator(std::size_t fast, std::size_t slow, std::size_t signal)
      : lines_(fast, slow, signal), warmup_(slow + signal - 1) {}

  std::optional<double> step(double x) { return lines_.push(x); }
  std::span<const Output> outputs() const override { return lines_.outputs(); }
  std::size_t warmup() const override { return warmup_; }

 private:
  MacdLines<EmaSeed> lines_;
  std::size_t warmup_;
};

}  // namespace

Built make_macd_indicator(Count fast, Count slow, Count signal) {
  QUORVA_CHECK(check_period(fast));
  QUORVA_CHECK(check_period(slow));
  QUORVA_CHECK(check_period(signal));
  if (!(fast < slow))
    return Err{
        IndicatorError::invalid_period("fast period must be strictly less than slow period")};
  return make<MacdIndicator>(fast, slow, signal);
}

Built make_macd_fix(Count signal) {
  QUORVA_CHECK(check_period(signal));
  return make<MacdIndicator>(12, 26, signal);
}

}  // namespace quorva::indicators
