// TdClop and TdClopwin, against the previous bar's open-close body [min(o1, c1), max(o1, c1)].
// TdClop: +1 when the bar opens below the body and closes above it, -1 for the reverse, else 0.
// TdClopwin: when the bar's open and close both lie within the body (inclusive), +1 if c >= o and
// -1 if c < o; else 0.
#include <algorithm>
#include <array>

#include "core/prior_bars.hpp"

namespace quorva::indicators {

namespace {

class TdClop final : public PriorBarsPattern<TdClop, 1> {
 public:
  double score(const std::array<Candle, 1>& prior, const Candle& bar) const {
    const double lo = std::min(prior[0].open, prior[0].close);
    const double hi = std::max(prior[0].open, prior[0].close);
    if (bar.open < lo && bar.close > hi) return 1.0;
    if (bar.open > hi && bar.close < lo) return -1.0;
    return 0.0;
  }
};

class TdClopwin final : public PriorBarsPattern<TdClopwin, 1> {
 public:
  double score(const std::array<Candle, 1>& prior, const Candle& bar) const {
    const double lo = std::min(prior[0].open, prior[0].close);
    const double hi = std::max(prior[0].open, prior[0].close);
    const bool inside = bar.open >= lo && bar.open <= hi && bar.close >= lo && bar.close <= hi;
    if (!inside) return 0.0;
    return bar.close >= bar.open ? 1.0 : -1.0;
  }
};

}  // namespace

Built make_td_clop() { return make<TdClop>(); }

Built make_td_clopwin() { return make<TdClopwin>(); }

}  // namespace quorva::indicators
