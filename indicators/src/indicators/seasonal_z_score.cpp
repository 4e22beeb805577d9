// SeasonalZScore: the z-score of the bar's close-to-close return r = close / previous close - 1
// (0 when the previous close is 0) within its weekday (calendar date of the bar time shifted by
// the offset in minutes). Each weekday keeps a running count, mean and sum of squared deviations
// (Welford) of its returns, the current one included; the value is (r - mean) / s with s the
// sample standard deviation, and 0 while the weekday has fewer than 2 returns or s is 0.
#include <array>
#include <cmath>
#include <cstdint>

#include "core/civil_day.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class SeasonalZScore final : public BarSeries<SeasonalZScore> {
 public:
  explicit SeasonalZScore(std::int32_t offset_minutes)
      : offset_seconds_(static_cast<std::int64_t>(offset_minutes) * 60) {}

  std::optional<double> step(const Candle& bar) {
    const double prev = prev_close_;
    const bool first = !started_;
    started_ = true;
    prev_close_ = bar.close;
    if (first) return std::nullopt;
    const double r = prev == 0.0 ? 0.0 : bar.close / prev - 1.0;
    Bucket& b = buckets_[weekday_of_days(day_number(bar.time, offset_seconds_))];
    b.count += 1.0;
    const double delta = r - b.mean;
    b.mean += delta / b.count;
    b.m2 += delta * (r - b.mean);
    if (b.count < 2.0) return 0.0;
    const double s = std::sqrt(b.m2 / (b.count - 1.0));
    if (!(s > 0.0)) return 0.0;
    return (r - b.mean) / s;
  }
  std::size_t warmup() const override { return 2; }

 private:
  struct Bucket {
    double count = 0.0;
    double mean = 0.0;
    double m2 = 0.0;
  };
  std::int64_t offset_seconds_;
  bool started_ = false;
  double prev_close_ = 0.0;
  std::array<Bucket, 7> buckets_{};
};

}  // namespace

Built make_seasonal_z_score(I32 offset) { return make<SeasonalZScore>(offset); }

}  // namespace quorva::indicators
