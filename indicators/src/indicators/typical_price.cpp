// TypicalPrice: the typical price (h + l + c) / 3 of every valid bar.
#include "core/typical_price.hpp"

#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class TypicalPrice final : public BarSeries<TypicalPrice> {
 public:
  std::optional<double> step(const Candle& bar) { return typical_price(bar); }
  std::size_t warmup() const override { return 1; }
};

}  // namespace

Built make_typical_price() { return make<TypicalPrice>(); }

}  // namespace quorva::indicators
