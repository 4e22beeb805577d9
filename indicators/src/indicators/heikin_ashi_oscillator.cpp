// HeikinAshiOscillator: the body of a heikin-ashi candle built from a smoothed candle, as a
// share of that candle's range, x 100 (in [-100, 100]; 0 when the range is 0).
//
// Open, high, low and close are each smoothed by EmaSeed(period); from the first smoothed bar
// on: ha_close = 0.25 x (o + h + l + c); ha_open = 0.5 x (previous ha_open + previous
// ha_close), or 0.5 x (o + c) on the first; ha_high = max(h, ha_open, ha_close), ha_low =
// min(l, ha_open, ha_close). First value at bar `period`.
#include <algorithm>

#include "core/series.hpp"
#include "core/smoothing.hpp"

namespace quorva::indicators {

namespace {

class HeikinAshiOscillator final : public BarSeries<HeikinAshiOscillator> {
 public:
  explicit HeikinAshiOscillator(std::size_t period)
      : o_(period), h_(period), l_(period), c_(period), period_(period) {}

  std::optional<double> step(const Candle& bar) {
    auto o = o_.push(bar.open);
    auto h = h_.push(bar.high);
    auto l = l_.push(bar.low);
    auto c = c_.push(bar.close);
    if (!o || !h || !l || !c) return std::nullopt;
    const double ha_open = started_ ? 0.5 * (ha_open_ + ha_close_) : 0.5 * (*o + *c);
    const double ha_close = 0.25 * (*o + *h + *l + *c);
    ha_open_ = ha_open;
    ha_close_ = ha_close;
    started_ = true;
    const double hi = std::max({*h, ha_open, ha_close});
    const double lo = std::min({*l, ha_open, ha_close});
    if (hi == lo) return 0.0;
    return 100.0 * (ha_close - ha_open) / (hi - lo);
  }
  std::size_t warmup() const override { return period_; }

 private:
  EmaSeed o_;
  EmaSeed h_;
  EmaSeed l_;
  EmaSeed c_;
  std::size_t period_;
  bool started_ = false;
  double ha_open_ = 0.0;
  double ha_close_ = 0.0;
};

}  // namespace

Built make_heikin_ashi_oscillator(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<HeikinAshiOscillator>(period);
}

}  // namespace quorva::indicators
