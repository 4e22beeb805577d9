// MacdHistogram: the MACD line EMA(fast) - EMA(slow) minus its EMA(signal).
#include "core/macd_lines.hpp"
#include "registry/factories.hpp"

namespace quorva::indicators {

Built make_macd_histogram(const Params& p) {
  QUORVA_CHECK(check_period(p.count(0)));
  QUORVA_CHECK(check_period(p.count(1)));
  QUORVA_CHECK(check_period(p.count(2)));
  if (!(p.count(0) < p.count(1)))
    return Err{
        IndicatorError::invalid_period("fast period must be strictly less than slow period")};
  return make<EmaHistogram<MacdDifference>>(p.count(0), p.count(1), p.count(2));
}

}  // namespace quorva::indicators
