// TtmTrend: +1 while the close is above the mean of the midpoints (h + l) / 2 of the last n bars
// (the current bar included), -1 while below; a close exactly on the mean keeps the previous
// state (0 before any).
#include "core/order_stats.hpp"
#include "core/series.hpp"
#include "core/smoothing.hpp"

namespace quorva::indicators {

namespace {

class TtmTrend final : public BarSeries<TtmTrend> {
 public:
  explicit TtmTrend(std::size_t n) : sma_(n) {}

  std::optional<double> step(const Candle& bar) {
    const auto avg = sma_.push(midpoint(bar.high, bar.low));
    if (!avg) return std::nullopt;
    if (bar.close > *avg) {
      state_ = 1.0;
    } else if (bar.close < *avg) {
      state_ = -1.0;
    }
    return state_;
  }

  std::size_t warmup() const override { return sma_.ring().period(); }

 private:
  SmaState sma_;
  double state_ = 0.0;
};

}  // namespace

Built make_ttm_trend(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<TtmTrend>(period);
}

}  // namespace quorva::indicators
