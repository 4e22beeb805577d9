// Pin: the absolute buy/sell count imbalance of the last `period` trades, |2 buys - period| /
// period.
#include <cmath>

#include "core/feed_series.hpp"
#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class Pin final : public PerTrade<Pin> {
 public:
  explicit Pin(std::size_t period) : flags_(period) {}

  std::optional<double> trade(const TradePrint& t) {
    const bool buy = t.side == Side::Buy;
    // When push hands back a flag leaving the window and that flag was a buy, the count drops
    // first, so buys_ matches the buys still held.
    if (auto old = flags_.push(buy ? 1.0 : 0.0); old && *old == 1.0) --buys_;
    if (buy) ++buys_;
    if (!flags_.full()) return std::nullopt;
    const double n = static_cast<double>(flags_.capacity());
    // With period 10 and 7 buys: |14 - 10| / 10 = 0.4; all buys or all sells give 1, an even split
    // 0.
    return std::fabs(2.0 * static_cast<double>(buys_) - n) / n;
  }
  std::size_t warmup() const override { return flags_.capacity(); }

 private:
  Window<double> flags_;
  std::size_t buys_ = 0;
};

}  // namespace

Built make_pin(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<Pin>(period);
}

}  // namespace quorva::indicators
