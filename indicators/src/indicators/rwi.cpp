// Rwi (random walk index) over the last n bars and their true ranges (h - l on the first bar).
// For x = 2 ... n the reference bar is the bar x - 1 bars ago and A_x = sqrt(x) * (mean of the
// true ranges of the bars 1 ... x - 1 bars ago, summed newest first); an x with A_x = 0 is
// skipped. high = max(0, largest (h - reference low) / A_x), low = max(0, largest
// (reference high - l) / A_x). Yields high (outputs high, low).
#include <algorithm>
#include <array>
#include <cmath>

#include "core/series.hpp"
#include "core/true_range.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

struct RwiBar {
  double high;
  double low;
  double tr;
};

class Rwi final : public BarSeries<Rwi> {
 public:
  explicit Rwi(std::size_t n) : bars_(n) {}

  std::optional<double> step(const Candle& bar) {
    bars_.push({bar.high, bar.low, tr_.push(bar)});
    if (!bars_.full()) return std::nullopt;
    double hi = 0.0;
    double lo = 0.0;
    double tr_sum = 0.0;
    for (std::size_t x = 2; x <= bars_.size(); ++x) {
      const RwiBar& ref = bars_.back(x - 1);
      tr_sum += ref.tr;
      const double a = std::sqrt(static_cast<double>(x)) * (tr_sum / static_cast<double>(x - 1));
      if (a == 0.0) continue;
      hi = std::max(hi, (bar.high - ref.low) / a);
      lo = std::max(lo, (ref.high - bar.low) / a);
    }
    outs_[0].value = hi;
    outs_[1].value = lo;
    return hi;
  }
  std::span<const Output> outputs() const override { return outs_; }
  std::size_t warmup() const override { return bars_.capacity(); }

 private:
  TrueRangeState tr_;
  Window<RwiBar> bars_;
  std::array<Output, 2> outs_{{{"high", 0.0}, {"low", 0.0}}};
};

}  // namespace

Built make_rwi(Count period) {
  QUORVA_CHECK(check_period(period));
  if (period < 2) return Err{IndicatorError::invalid_period("RWI requires period >= 2")};
  return make<Rwi>(period);
}

}  // namespace quorva::indicators
