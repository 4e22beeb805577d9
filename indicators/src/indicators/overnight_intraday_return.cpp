// OvernightIntradayReturn: "overnight" is the day's open over the previous day's last close,
// minus 1 (0 when that close is 0), fixed for the day; "intraday" is the close over the day's
// open, minus 1 (0 when the open is 0). Days are local (`offset` minutes east of UTC). Nothing is
// yielded until the first overnight return exists, i.e. during the first trading day.
#include <array>
#include <cstdint>

#include "core/series.hpp"
#include "core/trading_day.hpp"

namespace quorva::indicators {

namespace {

class OvernightIntradayReturn final : public BarSeries<OvernightIntradayReturn> {
 public:
  explicit OvernightIntradayReturn(std::int32_t offset) : clock_(offset) {}

  std::optional<double> step(const Candle& bar) {
    const std::int64_t day = clock_.day(bar.time);
    if (!has_day_ || day != day_) {
      has_day_ = true;
      day_ = day;
      if (has_prev_close_) {
        overnight_ = prev_close_ == 0.0 ? 0.0 : bar.open / prev_close_ - 1.0;
        has_overnight_ = true;
      }
      day_open_ = bar.open;
    }
    prev_close_ = bar.close;
    has_prev_close_ = true;
    if (!has_overnight_) return std::nullopt;
    outs_[0].value = overnight_;
    outs_[1].value = day_open_ == 0.0 ? 0.0 : bar.close / day_open_ - 1.0;
    return overnight_;
  }
  std::span<const Output> outputs() const override { return outs_; }
  std::size_t warmup() const override { return 2; }

 private:
  TradingClock clock_;
  bool has_day_ = false;
  std::int64_t day_ = 0;
  bool has_prev_close_ = false;
  double prev_close_ = 0.0;
  bool has_overnight_ = false;
  double overnight_ = 0.0;
  double day_open_ = 0.0;
  std::array<Output, 2> outs_{{{"overnight", 0.0}, {"intraday", 0.0}}};
};

}  // namespace

Built make_overnight_intraday_return(I32 offset) {
  return make<OvernightIntradayReturn>(offset);
}

}  // namespace quorva::indicators
