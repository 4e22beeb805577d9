// TakerBuySellRatio: taker buy volume over taker sell volume; 0 when no taker sold.
#include "core/feed_series.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class TakerBuySellRatio final : public DerivsSeries<TakerBuySellRatio> {
 public:
  std::optional<double> step(const DerivativesTick& t) {
    return t.taker_sell_volume == 0.0 ? 0.0 : t.taker_buy_volume / t.taker_sell_volume;
  }
  std::size_t warmup() const override { return 1; }
};

}  // namespace

Built make_taker_buy_sell_ratio() { return make<TakerBuySellRatio>(); }

}  // namespace quorva::indicators
