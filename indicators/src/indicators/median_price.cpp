// MedianPrice: the overflow-safe midpoint(h, l) of every valid bar.
#include "core/order_stats.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class MedianPrice final : public BarSeries<MedianPrice> {
 public:
  std::optional<double> step(const Candle& bar) { return midpoint(bar.high, bar.low); }
  std::size_t warmup() const override { return 1; }
};

}  // namespace

Built make_median_price() { return make<MedianPrice>(); }

}  // namespace quorva::indicators
