// EaseOfMovement: the mean over `period` bars of (mid - previous mid) x (high - low) x 1e8 /
// volume (0 for a bar without volume), mid being the midpoint of high and low. The running sum
// is re-summed exactly every `period` updates. The first bar only stores mid; a bar whose term
// is not finite yields nothing and changes nothing.
#include <cmath>

#include "core/order_stats.hpp"
#include "core/series.hpp"
#include "core/window_sums.hpp"

namespace quorva::indicators {

namespace {

class EaseOfMovement final : public BarSeries<EaseOfMovement> {
 public:
  explicit EaseOfMovement(std::size_t period)
      : terms_(period, period), n_(static_cast<double>(period)) {}

  std::optional<double> step(const Candle& bar) {
    const double mid = midpoint(bar.high, bar.low);
    if (!has_prev_) {
      prev_mid_ = mid;
      has_prev_ = true;
      return std::nullopt;
    }
    const double e = bar.volume == 0.0
                         ? 0.0
                         : (mid - prev_mid_) * (bar.high - bar.low) * 100000000.0 / bar.volume;
    if (!std::isfinite(e)) return std::nullopt;
    prev_mid_ = mid;
    terms_.push({e});
    if (!terms_.full()) return std::nullopt;
    return terms_.sum() / n_;
  }
  std::size_t warmup() const override { return terms_.period() + 1; }

 private:
  WindowSums<1> terms_;
  double n_;
  bool has_prev_ = false;
  double prev_mid_ = 0.0;
};

}  // namespace

Built make_ease_of_movement(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<EaseOfMovement>(period);
}

}  // namespace quorva::indicators
