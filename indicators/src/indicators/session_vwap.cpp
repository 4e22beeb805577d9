// SessionVwap: the volume-weighted typical price of the current trading day. The day is the
// civil date of the bar time (milliseconds since the epoch, floored to seconds) shifted by the
// offset in minutes; a bar with another date opens a new day. The typical price stands in while
// the day's volume is 0.
#include <cstdint>

#include "core/series.hpp"
#include "core/typical_price.hpp"

namespace quorva::indicators {

namespace {

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

class SessionVwap final : public BarSeries<SessionVwap> {
 public:
  explicit SessionVwap(std::int32_t offset_minutes)
      : offset_seconds_(static_cast<std::int64_t>(offset_minutes) * 60) {}

  std::optional<double> step(const Candle& bar) {
    const double tp = typical_price(bar);
    // Equal civil dates are equal day numbers, so the day number serves as the key.
    const std::int64_t day = floor_div(floor_div(bar.time, 1000) + offset_seconds_, 86400);
    if (open_ && day == day_) {
      pv_ += tp * bar.volume;
      v_ += bar.volume;
    } else {
      open_ = true;
      day_ = day;
      pv_ = tp * bar.volume;
      v_ = bar.volume;
    }
    if (v_ > 0.0) return pv_ / v_;
    return tp;
  }
  std::size_t warmup() const override { return 1; }

 private:
  std::int64_t offset_seconds_;
  bool open_ = false;
  std::int64_t day_ = 0;
  double pv_ = 0.0;
  double v_ = 0.0;
};

}  // namespace

Built make_session_vwap(I32 offset) { return make<SessionVwap>(offset); }

}  // namespace quorva::indicators
