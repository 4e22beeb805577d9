// UltimateOscillator: buying pressure against true range over three windows, weighted 4:2:1.
// The first bar only sets the previous close. The windows may be given in any order; the first
// value comes once the longest one is full.
#include <algorithm>

#include "core/series.hpp"
#include "core/window_sums.hpp"

namespace quorva::indicators {

namespace {

class UltimateOscillator final : public BarSeries<UltimateOscillator> {
 public:
  UltimateOscillator(std::size_t s, std::size_t m, std::size_t l)
      : short_(s), medium_(m), long_(l), warmup_(std::max({s, m, l}) + 1) {}

  std::optional<double> step(const Candle& bar) {
    if (!has_prev_) {
      prev_close_ = bar.close;
      has_prev_ = true;
      return std::nullopt;
    }
    const double lo = std::min(bar.low, prev_close_);
    const double bp = bar.close - lo;
    const double tr = std::max(bar.high, prev_close_) - lo;
    prev_close_ = bar.close;
    short_.push({bp, tr});
    medium_.push({bp, tr});
    long_.push({bp, tr});
    if (!short_.full() || !medium_.full() || !long_.full()) return std::nullopt;
    return 100.0 * (4.0 * ratio(short_) + 2.0 * ratio(medium_) + ratio(long_)) / 7.0;
  }
  std::size_t warmup() const override { return warmup_; }

 private:
  static double ratio(const WindowSums<2>& w) {
    return w.sum(1) == 0.0 ? 0.5 : w.sum(0) / w.sum(1);
  }

  WindowSums<2> short_;
  WindowSums<2> medium_;
  WindowSums<2> long_;
  std::size_t warmup_;
  bool has_prev_ = false;
  double prev_close_ = 0.0;
};

}  // namespace

Built make_ultimate_oscillator(Count short_period, Count medium_period, Count long_period) {
  QUORVA_CHECK(check_period(short_period));
  QUORVA_CHECK(check_period(medium_period));
  QUORVA_CHECK(check_period(long_period));
  return make<UltimateOscillator>(short_period, medium_period, long_period);
}

}  // namespace quorva::indicators
