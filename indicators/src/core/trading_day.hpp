// Trading days of bar timestamps (milliseconds since the epoch): local seconds are
// floor(time / 1000) + offset minutes * 60, the local day is floor(local seconds / 86400). Both
// divisions floor towards minus infinity, so timestamps before 1970 work too.
#pragma once

#include <cstdint>

namespace quorva::indicators {

inline std::int64_t floor_div_i64(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

class TradingClock {
 public:
  explicit TradingClock(std::int32_t offset_minutes)
      : offset_seconds_(static_cast<std::int64_t>(offset_minutes) * 60) {}

  std::int64_t local_seconds(std::int64_t time_ms) const {
    return floor_div_i64(time_ms, 1000) + offset_seconds_;
  }
  std::int64_t day(std::int64_t time_ms) const {
    return floor_div_i64(local_seconds(time_ms), 86400);
  }
  // Local hour of the day, 0..23.
  int hour(std::int64_t time_ms) const {
    const std::int64_t s = local_seconds(time_ms);
    return static_cast<int>((s - floor_div_i64(s, 86400) * 86400) / 3600);
  }

 private:
  std::int64_t offset_seconds_;
};

}  // namespace quorva::indicators
