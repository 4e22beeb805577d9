// SessionRange: the ranges (high - low) of the three sessions of the current trading day by
// local hour, "asia" 0-7, "eu" 8-15 and "us" 16-23 (local time `offset` minutes east of UTC);
// a session not yet seen that day has range 0. A new day restarts all three. The value is the
// "asia" range.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "core/series.hpp"
#include "core/trading_day.hpp"

namespace quorva::indicators {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

class SessionRange final : public BarSeries<SessionRange> {
 public:
  explicit SessionRange(std::int32_t offset) : clock_(offset) {}

  std::optional<double> step(const Candle& bar) {
    const std::int64_t day = clock_.day(bar.time);
    if (!has_day_ || day != day_) {
      has_day_ = true;
      day_ = day;
      for (std::size_t i = 0; i < 3; ++i) {
        high_[i] = -kInf;
        low_[i] = kInf;
      }
    }
    const std::size_t s = static_cast<std::size_t>(clock_.hour(bar.time) / 8);
    high_[s] = std::max(high_[s], bar.high);
    low_[s] = std::min(low_[s], bar.low);
    for (std::size_t i = 0; i < 3; ++i) {
      outs_[i].value = low_[i] <= high_[i] ? high_[i] - low_[i] : 0.0;
    }
    return outs_[0].value;
  }
  std::span<const Output> outputs() const override { return outs_; }
  std::size_t warmup() const override { return 1; }

 private:
  TradingClock clock_;
  bool has_day_ = false;
  std::int64_t day_ = 0;
  std::array<double, 3> high_{};
  std::array<double, 3> low_{};
  std::array<Output, 3> outs_{{{"asia", 0.0}, {"eu", 0.0}, {"us", 0.0}}};
};

}  // namespace

Built make_session_range(I32 offset) { return make<SessionRange>(offset); }

}  // namespace quorva::indicators
