// AndrewsPitchfork: a pitchfork over the last 2n + 1 bars, x counted in bars from the oldest.
// The handle P1 is the oldest bar's close; P2 is the highest high and P3 the lowest low of the
// 2n newer bars (the earliest on ties). The median line runs from P1 through the midpoint of P2
// and P3; "upper" and "lower" are its parallels through P2 and P3. All three are read at the
// current bar.
#include <array>

#include "core/order_stats.hpp"
#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class AndrewsPitchfork final : public BarSeries<AndrewsPitchfork> {
 public:
  explicit AndrewsPitchfork(std::size_t n)
      : highs_(2 * n + 1), lows_(2 * n + 1), closes_(2 * n + 1) {}

  std::optional<double> step(const Candle& bar) {
    highs_.push(bar.high);
    lows_.push(bar.low);
    closes_.push(bar.close);
    if (!highs_.full()) return std::nullopt;
    const std::size_t last = highs_.size() - 1;
    std::size_t ih = 1;
    std::size_t il = 1;
    for (std::size_t i = 2; i <= last; ++i) {
      if (highs_[i] > highs_[ih]) ih = i;
      if (lows_[i] < lows_[il]) il = i;
    }
    const double y1 = closes_[0];
    const double xh = static_cast<double>(ih);
    const double xl = static_cast<double>(il);
    const double yh = highs_[ih];
    const double yl = lows_[il];
    const double slope = (midpoint(yh, yl) - y1) / ((xh + xl) / 2.0);
    const double x = static_cast<double>(last);
    outs_[0].value = y1 + slope * x;
    outs_[1].value = yh + slope * (x - xh);
    outs_[2].value = yl + slope * (x - xl);
    return outs_[0].value;
  }

  std::size_t warmup() const override { return highs_.capacity(); }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  Window<double> highs_;
  Window<double> lows_;
  Window<double> closes_;
  std::array<Output, 3> outs_{{{"median", 0.0}, {"upper", 0.0}, {"lower", 0.0}}};
};

}  // namespace

Built make_andrews_pitchfork(Count period) {
  QUORVA_CHECK(check_period(period));
  // The window holds 2n + 1 bars; that length obeys the window bound too.
  if (period > (MAX_PERIOD - 1) / 2) return Err{IndicatorError::max_period()};
  return make<AndrewsPitchfork>(period);
}

}  // namespace quorva::indicators
