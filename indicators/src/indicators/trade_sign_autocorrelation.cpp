// TradeSignAutocorrelation: the lag-1 autocorrelation of the last `period` trade signs (+1 buy,
// -1 sell), not de-meaned: sum over i >= 2 of s_i * s_(i-1), divided by period - 1. The products
// are +/-1, so their running count is exact.
#include "core/feed_series.hpp"
#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class TradeSignAutocorrelation final : public PerTrade<TradeSignAutocorrelation> {
 public:
  explicit TradeSignAutocorrelation(std::size_t period) : signs_(period) {}

  std::optional<double> trade(const TradePrint& t) {
    const double s = side_sign(t.side);
    if (signs_.full()) products_ -= signs_[0] * signs_[1];
    if (!signs_.empty()) products_ += s * signs_.newest();
    signs_.push(s);
    if (!signs_.full()) return std::nullopt;
    return products_ / static_cast<double>(signs_.capacity() - 1);
  }
  std::size_t warmup() const override { return signs_.capacity(); }

 private:
  Window<double> signs_;
  double products_ = 0.0;
};

}  // namespace

Built make_trade_sign_autocorrelation(Count period) {
  QUORVA_CHECK(check_period(period));
  if (period < 2) {
    return Err{IndicatorError::invalid_period("trade-sign autocorrelation needs period >= 2")};
  }
  return make<TradeSignAutocorrelation>(period);
}

}  // namespace quorva::indicators
