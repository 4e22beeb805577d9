// BalanceOfPower: (c - o) / (h - l) of every valid bar; 0 when h - l = 0.
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class BalanceOfPower final : public BarSeries<BalanceOfPower> {
 public:
  std::optional<double> step(const Candle& bar) {
    const double range = bar.high - bar.low;
    if (range == 0.0) return 0.0;
    return (bar.close - bar.open) / range;
  }
  std::size_t warmup() const override { return 1; }
};

}  // namespace

Built make_balance_of_power() { return make<BalanceOfPower>(); }

}  // namespace quorva::indicators
