// TdOpen: +1 when the bar opens below the previous low and trades back above it; otherwise -1
// when it opens above the previous high and trades back below it; else 0.
#include <array>

#include "core/prior_bars.hpp"

namespace quorva::indicators {

namespace {

class TdOpen final : public PriorBarsPattern<TdOpen, 1> {
 public:
  double score(const std::array<Candle, 1>& prior, const Candle& bar) const {
    const Candle& p = prior[0];
    if (bar.open < p.low && bar.high > p.low) return 1.0;
    if (bar.low < p.high && bar.open > p.high) return -1.0;
    return 0.0;
  }
};

}  // namespace

Built make_td_open() { return make<TdOpen>(); }

}  // namespace quorva::indicators
