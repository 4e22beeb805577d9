// MacdHistogram: the MACD line EMA(fast) - EMA(slow) minus its EMA(signal).
#include "core/macd_lines.hpp"

namespace quorva::indicators {

Built make_macd_histogram(Count fast, Count slow, Count signal) {
  QUORVA_CHECK(check_period(fast));
  QUORVA_CHECK(check_period(slow));
  QUORVA_CHECK(check_period(signal));
  if (!(fast < slow))
    return Err{
        IndicatorError::invalid_period("fast period must be strictly less than slow period")};
  return make<EmaHistogram<MacdDifference>>(fast, slow, signal);
}

}  // namespace quorva::indicators
