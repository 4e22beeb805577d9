// ChaikinMoneyFlow: money-flow volume over volume across `period` bars. The multiplier
// ((C - L) - (H - C)) / (H - L) is 0 for a bar with no range; the value is 0 while the window's
// volume is 0.
#include "core/series.hpp"
#include "core/window_sums.hpp"

namespace quorva::indicators {

namespace {

class ChaikinMoneyFlow final : public BarSeries<ChaikinMoneyFlow> {
 public:
  explicit ChaikinMoneyFlow(std::size_t period) : sums_(period) {}

  std::optional<double> step(const Candle& bar) {
    const double range = bar.high - bar.low;
    const double m = range == 0.0 ? 0.0 : ((bar.close - bar.low) - (bar.high - bar.close)) / range;
    sums_.push({m * bar.volume, bar.volume});
    if (!sums_.full()) return std::nullopt;
    if (sums_.sum(1) == 0.0) return 0.0;
    return sums_.sum(0) / sums_.sum(1);
  }
  std::size_t warmup() const override { return sums_.period(); }

 private:
  WindowSums<2> sums_;
};

}  // namespace

Built make_chaikin_money_flow(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<ChaikinMoneyFlow>(period);
}

}  // namespace quorva::indicators
