// SessionHighLow: the high and low of the current trading day so far (days in local time,
// `offset` minutes east of UTC); the first bar of a new day restarts both.
#include <algorithm>
#include <array>
#include <cstdint>

#include "core/series.hpp"
#include "core/trading_day.hpp"

namespace quorva::indicators {

namespace {

class SessionHighLow final : public BarSeries<SessionHighLow> {
 public:
  explicit SessionHighLow(std::int32_t offset) : clock_(offset) {}

  std::optional<double> step(const Candle& bar) {
    const std::int64_t day = clock_.day(bar.time);
    if (!has_day_ || day != day_) {
      has_day_ = true;
      day_ = day;
      high_ = bar.high;
      low_ = bar.low;
    } else {
      high_ = std::max(high_, bar.high);
      low_ = std::min(low_, bar.low);
    }
    outs_[0].value = high_;
    outs_[1].value = low_;
    return high_;
  }
  std::span<const Output> outputs() const override { return outs_; }
  std::size_t warmup() const override { return 1; }

 private:
  TradingClock clock_;
  bool has_day_ = false;
  std::int64_t day_ = 0;
  double high_ = 0.0, low_ = 0.0;
  std::array<Output, 2> outs_{{{"high", 0.0}, {"low", 0.0}}};
};

}  // namespace

Built make_session_high_low(I32 offset) { return make<SessionHighLow>(offset); }

}  // namespace quorva::indicators
