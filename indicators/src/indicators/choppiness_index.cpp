// ChoppinessIndex: how much of the true-range path over `period` bars the net high-low span
// covers, 100 x log10(sum TR / span) / log10(period); 100 when the span is 0.
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/series.hpp"
#include "core/true_range.hpp"
#include "core/window.hpp"
#include "core/window_sums.hpp"

namespace quorva::indicators {

namespace {

class ChoppinessIndex final : public BarSeries<ChoppinessIndex> {
 public:
  explicit ChoppinessIndex(std::size_t period)
      : trs_(period), bars_(period), log_n_(std::log10(static_cast<double>(period))) {}

  std::optional<double> step(const Candle& bar) {
    // The true range is pushed on every bar, so its sum covers the same bars as the high/low
    // window once both are full.
    trs_.push({tr_.push(bar)});
    bars_.push({bar.high, bar.low});
    if (!bars_.full()) return std::nullopt;
    // The running extremes start at opposite ends of the double range, so the first pair scanned
    // replaces both.
    double hh = -1.7976931348623157e308;
    double ll = 1.7976931348623157e308;
    bars_.for_each([&](const std::pair<double, double>& b) {
      hh = std::max(hh, b.first);
      ll = std::min(ll, b.second);
    });
    const double r = hh - ll;
    // A window with one flat price returns 100 before any division by a zero span.
    if (r == 0.0) return 100.0;
    // Example: period 10, sum TR 20 and span 10 give 100 × log10(2) / 1, which is about 30.1.
    return 100.0 * std::log10(trs_.sum() / r) / log_n_;
  }
  std::size_t warmup() const override { return bars_.capacity(); }

 private:
  TrueRangeState tr_;
  WindowSums<1> trs_;
  Window<std::pair<double, double>> bars_;
  double log_n_;
};

}  // namespace

Built make_choppiness_index(Count period) {
  QUORVA_CHECK(check_period(period));
  // Period 1 is rejected because log10(1) = 0 would be the divisor in step.
  if (period < 2) {
    return Err{IndicatorError::invalid_period("choppiness index needs period >= 2")};
  }
  return make<ChoppinessIndex>(period);
}

}  // namespace quorva::indicators
