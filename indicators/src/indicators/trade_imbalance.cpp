// TradeImbalance: (B - S) / (B + S) over the last `period` trades, B and S their buy and sell
// sizes; 0 when both are 0.
#include "core/feed_series.hpp"
#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class TradeImbalance final : public PerTrade<TradeImbalance> {
 public:
  explicit TradeImbalance(std::size_t period) : trades_(period) {}

  std::optional<double> trade(const TradePrint& t) {
    const Sizes s = t.side == Side::Buy ? Sizes{t.size, 0.0} : Sizes{0.0, t.size};
    if (auto old = trades_.push(s)) {
      buy_ -= old->buy;
      sell_ -= old->sell;
    }
    buy_ += s.buy;
    sell_ += s.sell;
    if (!trades_.full()) return std::nullopt;
    return buy_ + sell_ > 0.0 ? (buy_ - sell_) / (buy_ + sell_) : 0.0;
  }
  std::size_t warmup() const override { return trades_.capacity(); }

 private:
  struct Sizes {
    double buy;
    double sell;
  };
  Window<Sizes> trades_;
  double buy_ = 0.0;
  double sell_ = 0.0;
};

}  // namespace

Built make_trade_imbalance(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<TradeImbalance>(period);
}

}  // namespace quorva::indicators
