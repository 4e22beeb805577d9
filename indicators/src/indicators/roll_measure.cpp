// RollMeasure: Roll's implied spread, 2 * sqrt(-c) with c the lag-1 autocovariance of the last
// `period` trade-price changes (about their mean, divided by period - 1); 0 when c is not
// negative.
#include <cmath>
#include <vector>

#include "core/feed_series.hpp"
#include "core/scratch.hpp"
#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class RollMeasure final : public PerTrade<RollMeasure> {
 public:
  explicit RollMeasure(std::size_t period) : changes_(period), scratch_(bounded_scratch(period)) {}

  std::optional<double> trade(const TradePrint& t) {
    // The first trade only records its price, since a change needs two prices; so the window fills
    // after period + 1 trades, which is what warmup reports.
    if (!seen_) {
      prev_ = t.price;
      seen_ = true;
      return std::nullopt;
    }
    changes_.push(t.price - prev_);
    prev_ = t.price;
    if (!changes_.full()) return std::nullopt;
    // The window is copied into the preallocated scratch vector on every trade so the mean and the
    // lag-1 products can index it.
    scratch_.clear();
    changes_.for_each([&](double d) { scratch_.push_back(d); });
    const std::size_t n = scratch_.size();
    double sum = 0.0;
    for (double d : scratch_) sum += d;
    const double m = sum / static_cast<double>(n);
    double c = 0.0;
    for (std::size_t i = 1; i < n; ++i) c += (scratch_[i] - m) * (scratch_[i - 1] - m);
    // The factory rejects periods below 3, so the divisor is at least 2. Example: changes 1, -1, 1
    // give mean 1/3 and products summing to -16/9; c = -8/9, value 2 * sqrt(8/9) ≈ 1.886.
    c /= static_cast<double>(n - 1);
    return c < 0.0 ? 2.0 * std::sqrt(-c) : 0.0;
  }
  std::size_t warmup() const override { return changes_.capacity() + 1; }

 private:
  Window<double> changes_;
  std::vector<double> scratch_;
  double prev_ = 0.0;
  bool seen_ = false;
};

}  // namespace

Built make_roll_measure(Count period) {
  QUORVA_CHECK(check_period(period));
  if (period < 3) return Err{IndicatorError::invalid_period("Roll measure needs period >= 3")};
  return make<RollMeasure>(period);
}

}  // namespace quorva::indicators
