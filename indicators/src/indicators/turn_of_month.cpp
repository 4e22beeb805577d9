// TurnOfMonth: 1 on the turn of the month, 0 otherwise. With d the day of the month and L the
// month's length (calendar date of the bar time shifted by the offset in minutes), the turn is the
// last `before` calendar days (d > L - before) and the first `after` days (d <= after). The first
// bar only opens the series; values follow from the second bar on.
#include <cstdint>

#include "core/civil_day.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class TurnOfMonth final : public BarSeries<TurnOfMonth> {
 public:
  TurnOfMonth(std::uint32_t before, std::uint32_t after, std::int32_t offset_minutes)
      : before_(before),
        after_(after),
        offset_seconds_(static_cast<std::int64_t>(offset_minutes) * 60) {}

  std::optional<double> step(const Candle& bar) {
    const CivilDate date = civil_from_days(day_number(bar.time, offset_seconds_));
    if (!started_) {
      started_ = true;
      return std::nullopt;
    }
    const std::uint64_t left = days_in_month(date.year, date.month) - date.day;  // days after d
    const bool turn = left < before_ || date.day <= after_;
    return turn ? 1.0 : 0.0;
  }
  std::size_t warmup() const override { return 2; }

 private:
  std::uint64_t before_;
  std::uint64_t after_;
  std::int64_t offset_seconds_;
  bool started_ = false;
};

}  // namespace

Built make_turn_of_month(U32 days_before, U32 days_after, I32 offset) {
  return make<TurnOfMonth>(days_before, days_after, offset);
}

}  // namespace quorva::indicators
