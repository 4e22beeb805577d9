// AverageDailyRange: the mean high - low range of the last `period` completed days. A day is
// the civil date of the bar time (milliseconds since the epoch, floored to seconds) shifted by
// the offset in minutes; a bar with another date than the open day closes that day and opens a
// new one. The first value comes with the first bar after `period` completed days (bar
// period + 1 at the earliest) and is repeated on every bar of the day.
#include <algorithm>
#include <cstdint>

#include "core/series.hpp"
#include "core/sum_ring.hpp"

namespace quorva::indicators {

namespace {

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

class AverageDailyRange final : public BarSeries<AverageDailyRange> {
 public:
  AverageDailyRange(std::size_t period, std::int32_t offset_minutes)
      : ranges_(period), offset_seconds_(static_cast<std::int64_t>(offset_minutes) * 60) {}

  std::optional<double> step(const Candle& bar) {
    const std::int64_t day = floor_div(floor_div(bar.time, 1000) + offset_seconds_, 86400);
    if (!open_ || day != day_) {
      if (open_) {
        ranges_.push(high_ - low_);
        value_ = ranges_.mean();
      }
      open_ = true;
      day_ = day;
      high_ = bar.high;
      low_ = bar.low;
    } else {
      high_ = std::max(high_, bar.high);
      low_ = std::min(low_, bar.low);
    }
    return value_;
  }
  std::size_t warmup() const override { return ranges_.period() + 1; }

 private:
  SumRing ranges_;
  std::int64_t offset_seconds_;
  bool open_ = false;
  std::int64_t day_ = 0;
  double high_ = 0.0;
  double low_ = 0.0;
  std::optional<double> value_;
};

}  // namespace

Built make_average_daily_range(Count period, I32 day_offset) {
  QUORVA_CHECK(check_period(period));
  return make<AverageDailyRange>(period, day_offset);
}

}  // namespace quorva::indicators
