// Calendar days of bar timestamps: the day number of a time in milliseconds since the epoch
// (floored to seconds, shifted by an offset in minutes, days of 86400 seconds), and its date in
// the proleptic Gregorian calendar. Equal dates are equal day numbers, so the number is the key.
#pragma once

#include <cstdint>

namespace quorva::indicators {

inline std::int64_t floor_div64(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

inline std::int64_t day_number(std::int64_t time_ms, std::int64_t offset_seconds) {
  return floor_div64(floor_div64(time_ms, 1000) + offset_seconds, 86400);
}

struct CivilDate {
  std::int64_t year;
  unsigned month;  // 1..12
  unsigned day;    // 1..31
};

// Day 0 is 1970-01-01.
inline CivilDate civil_from_days(std::int64_t z) {
  z += 719468;
  const std::int64_t era = floor_div64(z, 146097);
  const std::int64_t doe = z - era * 146097;                                       // [0, 146096]
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // [0, 399]
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);                // [0, 365]
  const std::int64_t mp = (5 * doy + 2) / 153;                                     // [0, 11]
  const auto d = static_cast<unsigned>(doy - (153 * mp + 2) / 5 + 1);
  const auto m = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
  return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

inline unsigned days_in_month(std::int64_t year, unsigned month) {
  static constexpr unsigned kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month != 2) return kDays[month - 1];
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return leap ? 29 : 28;
}

// 0 = Sunday ... 6 = Saturday.
inline unsigned weekday_of_days(std::int64_t z) {
  return static_cast<unsigned>(z - floor_div64(z + 4, 7) * 7 + 4);
}

}  // namespace quorva::indicators
