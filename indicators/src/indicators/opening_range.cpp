// OpeningRange: the high and low of the first N valid bars, frozen afterwards for the life of
// the evaluator; "breakout_distance" is the close's distance from their midpoint. Every bar
// yields the current high, from the first bar on.
#include <algorithm>
#include <array>
#include <limits>

#include "core/order_stats.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class OpeningRange final : public BarSeries<OpeningRange> {
 public:
  explicit OpeningRange(std::size_t n) : n_(n) {}

  std::optional<double> step(const Candle& bar) {
    if (seen_ < n_) {
      high_ = std::max(high_, bar.high);
      low_ = std::min(low_, bar.low);
      ++seen_;
    }
    outs_[0].value = high_;
    outs_[1].value = low_;
    outs_[2].value = bar.close - midpoint(high_, low_);
    return high_;
  }
  std::span<const Output> outputs() const override { return outs_; }
  std::size_t warmup() const override { return 1; }

 private:
  std::size_t n_;
  std::size_t seen_ = 0;
  double high_ = -std::numeric_limits<double>::infinity();
  double low_ = std::numeric_limits<double>::infinity();
  std::array<Output, 3> outs_{{{"high", 0.0}, {"low", 0.0}, {"breakout_distance", 0.0}}};
};

}  // namespace

Built make_opening_range(Count bars) {
  QUORVA_CHECK(check_period(bars));
  return make<OpeningRange>(bars);
}

}  // namespace quorva::indicators
