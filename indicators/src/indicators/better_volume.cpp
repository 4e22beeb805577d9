// BetterVolume: classifies the newest bar against the last `period` bars (itself included) by
// volume x range (effort that moved price) and volume / range (effort that did not):
//   4  climax churn: both the largest volume x range and the largest volume / range
//   2  climax up: the largest volume x range, on a bar closing at or above its open
//  -2  climax down: the largest volume x range, on a bar closing below its open
//   3  churn: the largest volume / range
//   1  low volume: the smallest volume
//   0  otherwise.
// A bar needs volume and range above 0 to count as climax or churn; ties count as largest.
#include <algorithm>
#include <array>

#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class BetterVolume final : public BarSeries<BetterVolume> {
 public:
  explicit BetterVolume(std::size_t period) : bars_(period) {}

  std::optional<double> step(const Candle& bar) {
    const double range = bar.high - bar.low;
    const double v = bar.volume;
    const bool active = v > 0.0 && range > 0.0;
    // (volume, volume x range, volume / range); the last two are 0 for an inactive bar.
    bars_.push({v, active ? v * range : 0.0, active ? v / range : 0.0});
    if (!bars_.full()) return std::nullopt;
    double min_v = 1.7976931348623157e308;
    double max_effort = -1.7976931348623157e308;
    double max_churn = -1.7976931348623157e308;
    bars_.for_each([&](const std::array<double, 3>& b) {
      min_v = std::min(min_v, b[0]);
      max_effort = std::max(max_effort, b[1]);
      max_churn = std::max(max_churn, b[2]);
    });
    const auto& now = bars_.newest();
    const bool climax = active && now[1] >= max_effort;
    const bool churn = active && now[2] >= max_churn;
    if (climax && churn) return 4.0;
    if (climax) return bar.close >= bar.open ? 2.0 : -2.0;
    if (churn) return 3.0;
    if (v <= min_v) return 1.0;
    return 0.0;
  }
  std::size_t warmup() const override { return bars_.capacity(); }

 private:
  Window<std::array<double, 3>> bars_;
};

}  // namespace

Built make_better_volume(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<BetterVolume>(period);
}

}  // namespace quorva::indicators
