// IntradayMomentumIndex: the share of up-bar bodies in all bodies over `period` bars, x 100;
// 50 when both sums are 0.
#include "core/series.hpp"
#include "core/window_sums.hpp"

namespace quorva::indicators {

namespace {

class IntradayMomentumIndex final : public BarSeries<IntradayMomentumIndex> {
 public:
  explicit IntradayMomentumIndex(std::size_t period) : sums_(period) {}

  std::optional<double> step(const Candle& bar) {
    const double gain = bar.close > bar.open ? bar.close - bar.open : 0.0;
    const double loss = bar.open > bar.close ? bar.open - bar.close : 0.0;
    sums_.push({gain, loss});
    if (!sums_.full()) return std::nullopt;
    const double g = sums_.sum(0);
    const double l = sums_.sum(1);
    if (g == 0.0 && l == 0.0) return 50.0;
    return 100.0 * g / (g + l);
  }
  std::size_t warmup() const override { return sums_.period(); }

 private:
  WindowSums<2> sums_;
};

}  // namespace

Built make_intraday_momentum_index(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<IntradayMomentumIndex>(period);
}

}  // namespace quorva::indicators
