// PivotReversal: breakouts of the latest confirmed pivots. A pivot high is a high strictly above
// the `left` highs before it and the `right` highs after it (confirmed `right` bars later); a
// pivot low mirrors it. The value is +1 on the bar whose high breaks above the active pivot
// high, -1 on the bar whose low breaks below the active pivot low, 0 otherwise (also when both
// break on one bar). A broken pivot is used up.
#include <cstdint>

#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class PivotReversal final : public BarSeries<PivotReversal> {
 public:
  PivotReversal(std::size_t left, std::size_t right)
      : left_(left), warmup_(left + right), highs_(left + right + 1), lows_(left + right + 1) {}

  std::optional<double> step(const Candle& bar) {
    highs_.push(bar.high);
    lows_.push(bar.low);
    if (highs_.size() < warmup_) return std::nullopt;
    if (highs_.full()) {
      const double ch = highs_[left_];
      const double cl = lows_[left_];
      bool top = true;
      bool bottom = true;
      for (std::size_t i = 0; i < highs_.size(); ++i) {
        if (i == left_) continue;
        if (!(ch > highs_[i])) top = false;
        if (!(cl < lows_[i])) bottom = false;
      }
      if (top) {
        pivot_high_ = ch;
        has_high_ = true;
      }
      if (bottom) {
        pivot_low_ = cl;
        has_low_ = true;
      }
    }
    const bool up = has_high_ && bar.high > pivot_high_;
    const bool down = has_low_ && bar.low < pivot_low_;
    if (up) has_high_ = false;
    if (down) has_low_ = false;
    if (up && !down) return 1.0;
    if (down && !up) return -1.0;
    return 0.0;
  }

  std::size_t warmup() const override { return warmup_; }

 private:
  std::size_t left_;
  std::size_t warmup_;
  Window<double> highs_;
  Window<double> lows_;
  bool has_high_ = false;
  bool has_low_ = false;
  double pivot_high_ = 0.0;
  double pivot_low_ = 0.0;
};

}  // namespace

Built make_pivot_reversal(Count left_bars, Count right_bars) {
  QUORVA_CHECK(check_period(left_bars));
  QUORVA_CHECK(check_period(right_bars));
  // The window holds left + right + 1 bars; that length obeys the window bound too.
  if (left_bars + right_bars >= MAX_PERIOD) return Err{IndicatorError::max_period()};
  return make<PivotReversal>(left_bars, right_bars);
}

}  // namespace quorva::indicators
