// MarketFacilitationIndex: (h - l) / v of every valid bar; a bar without volume yields nothing.
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class MarketFacilitationIndex final : public BarSeries<MarketFacilitationIndex> {
 public:
  std::optional<double> step(const Candle& bar) {
    if (bar.volume == 0.0) return std::nullopt;
    return (bar.high - bar.low) / bar.volume;
  }
  std::size_t warmup() const override { return 1; }
};

}  // namespace

Built make_market_facilitation_index() { return make<MarketFacilitationIndex>(); }

}  // namespace quorva::indicators
