// WeightedClose: (h + l + 2c) x 0.25 of every valid bar.
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class WeightedClose final : public BarSeries<WeightedClose> {
 public:
  std::optional<double> step(const Candle& bar) {
    return (bar.high + bar.low + 2.0 * bar.close) * 0.25;
  }
  std::size_t warmup() const override { return 1; }
};

}  // namespace

Built make_weighted_close() { return make<WeightedClose>(); }

}  // namespace quorva::indicators
