// LiquidationFeatures: the tick's long liquidations, with the long and short liquidations, their
// difference, their total and the imbalance net / total (0 when the total is 0).
#include <array>

#include "core/feed_series.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class LiquidationFeatures final : public DerivsSeries<LiquidationFeatures> {
 public:
  std::optional<double> step(const DerivativesTick& t) {
    const double net = t.long_liquidation - t.short_liquidation;
    const double total = t.long_liquidation + t.short_liquidation;
    outs_[0].value = t.long_liquidation;
    outs_[1].value = t.short_liquidation;
    outs_[2].value = net;
    outs_[3].value = total;
    outs_[4].value = total != 0.0 ? net / total : 0.0;
    return t.long_liquidation;
  }
  std::span<const Output> outputs() const override { return outs_; }
  std::size_t warmup() const override { return 1; }

 private:
  std::array<Output, 5> outs_{
      {{"long", 0.0}, {"short", 0.0}, {"net", 0.0}, {"total", 0.0}, {"imbalance", 0.0}}};
};

}  // namespace

Built make_liquidation_features() { return make<LiquidationFeatures>(); }

}  // namespace quorva::indicators
