// AvgPrice: (o + h + l + c) x 0.25 of every valid bar.
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class AvgPrice final : public BarSeries<AvgPrice> {
 public:
  std::optional<double> step(const Candle& bar) {
    return (bar.open + bar.high + bar.low + bar.close) * 0.25;
  }
  std::size_t warmup() const override { return 1; }
};

}  // namespace

Built make_avg_price() { return make<AvgPrice>(); }

}  // namespace quorva::indicators
