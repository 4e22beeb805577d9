// OvernightGap: the gap between the first open of a day and the last close of the day before,
// open / close - 1 (0 when that close is 0). The day is the calendar date of the bar time shifted
// by the offset in minutes; the gap of the current day is published on each of its bars.
#include <cstdint>

#include "core/civil_day.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class OvernightGap final : public BarSeries<OvernightGap> {
 public:
  explicit OvernightGap(std::int32_t offset_minutes)
      : offset_seconds_(static_cast<std::int64_t>(offset_minutes) * 60) {}

  std::optional<double> step(const Candle& bar) {
    const std::int64_t day = day_number(bar.time, offset_seconds_);
    if (!has_day_ || day != day_) {
      if (has_day_) {
        gap_ = last_close_ == 0.0 ? 0.0 : bar.open / last_close_ - 1.0;
        has_gap_ = true;
      }
      day_ = day;
      has_day_ = true;
    }
    last_close_ = bar.close;
    if (!has_gap_) return std::nullopt;
    return gap_;
  }
  std::size_t warmup() const override { return 2; }

 private:
  std::int64_t offset_seconds_;
  bool has_day_ = false;
  std::int64_t day_ = 0;
  double last_close_ = 0.0;
  bool has_gap_ = false;
  double gap_ = 0.0;
};

}  // namespace

Built make_overnight_gap(I32 offset) { return make<OvernightGap>(offset); }

}  // namespace quorva::indicators
