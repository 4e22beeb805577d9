// PpoHistogram: the PPO line minus its EMA(signal).
#include "core/macd_lines.hpp"

namespace quorva::indicators {

Built make_ppo_histogram(Count fast, Count slow, Count signal) {
  QUORVA_CHECK(check_period(fast));
  QUORVA_CHECK(check_period(slow));
  QUORVA_CHECK(check_period(signal));
  if (!(fast < slow))
    return Err{IndicatorError::invalid_period("PPO fast period must be < slow period")};
  return make<EmaHistogram<PercentDifference>>(fast, slow, signal);
}

}  // namespace quorva::indicators
