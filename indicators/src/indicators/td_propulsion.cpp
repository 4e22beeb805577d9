// TdPropulsion: +1 when the bar opens at or above the previous close and closes above the previous
// high; -1 when it closes below the previous low having opened at or below the previous close;
// else 0.
#include <array>

#include "core/prior_bars.hpp"

namespace quorva::indicators {

namespace {

class TdPropulsion final : public PriorBarsPattern<TdPropulsion, 1> {
 public:
  double score(const std::array<Candle, 1>& prior, const Candle& bar) const {
    const Candle& p = prior[0];
    if (bar.open >= p.close && bar.close > p.high) return 1.0;
    if (bar.close < p.low && bar.open <= p.close) return -1.0;
    return 0.0;
  }
};

}  // namespace

Built make_td_propulsion() { return make<TdPropulsion>(); }

}  // namespace quorva::indicators
