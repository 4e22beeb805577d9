// KaseDevStop: a stop E = mean + k * sample deviation of the last n two-bar ranges
// max(h, h1) - min(l, l1) away from the trend's extreme, tightening only.
#include <algorithm>
#include <array>
#include <cmath>

#include "core/series.hpp"
#include "core/shifted_moments.hpp"

namespace quorva::indicators {

namespace {

// The first bar only stores its high and low. Each later bar pushes one two-bar range, so the
// first stop comes on bar n + 1, which matches warmup(). For example, with n = 3, bars 2 to 4 push
// ranges and bar 4 yields the first value.
class KaseDevStop final : public BarSeries<KaseDevStop> {
 public:
  KaseDevStop(std::size_t n, double k) : n_(n), ranges_(n), k_(k) {}

  std::optional<double> step(const Candle& bar) {
    const bool first = !seen_;
    const double h1 = prev_high_;
    const double l1 = prev_low_;
    seen_ = true;
    prev_high_ = bar.high;
    prev_low_ = bar.low;
    if (first) return std::nullopt;
    ranges_.push(std::max(bar.high, h1) - std::min(bar.low, l1));
    if (!ranges_.full()) return std::nullopt;
    // Sample deviation: the population variance rescaled by n / (n - 1).
    const double dn = static_cast<double>(n_);
    // The factory rejects n < 2, so dn - 1 is at least 1 and the rescaling never divides by zero.
    const double s = std::sqrt(ranges_.variance() * dn / (dn - 1.0));
    const double e = ranges_.mean() + k_ * s;
    const double c = bar.close;
    // The first value always starts in the up direction, with the stop e below this bar's high.
    if (dir_ == 0) {
      dir_ = 1;
      extreme_ = bar.high;
      stop_ = bar.high - e;
    } else if (dir_ > 0) {
      extreme_ = std::max(extreme_, bar.high);
      // The stop can only rise while long, even if e grows. For example, with stop 95, extreme 100
      // and e growing from 5 to 8, extreme - e is 92 and the stop stays at 95.
      stop_ = std::max(stop_, extreme_ - e);
      // A close under the stop flips to short. The extreme resets to this bar's low and the stop
      // is set e above it, without the min, so the new stop is not tied to the old one.
      if (c < stop_) {
        dir_ = -1;
        extreme_ = bar.low;
        stop_ = bar.low + e;
      }
    } else {
      extreme_ = std::min(extreme_, bar.low);
      // This mirrors the long case: the stop can only fall while short, and a close above it flips
      // to long from this bar's high.
      stop_ = std::min(stop_, extreme_ + e);
      if (c > stop_) {
        dir_ = 1;
        extreme_ = bar.high;
        stop_ = bar.high - e;
      }
    }
    outs_[0].value = stop_;
    outs_[1].value = static_cast<double>(dir_);
    return stop_;
  }

  std::size_t warmup() const override { return n_ + 1; }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  std::size_t n_;
  MovingMoments ranges_;
  double k_;
  bool seen_ = false;
  double prev_high_ = 0.0;
  double prev_low_ = 0.0;
  int dir_ = 0;  // 0 until the first value
  double extreme_ = 0.0;
  double stop_ = 0.0;
  std::array<Output, 2> outs_{{{"value", 0.0}, {"direction", 0.0}}};
};

}  // namespace

Built make_kase_dev_stop(Count period, Real k) {
  QUORVA_CHECK(check_period(period));
  // The sample deviation divides by n - 1, so one range is not enough.
  if (period < 2)
    return Err{IndicatorError::invalid_period("Kase DevStop period must be >= 2")};
  QUORVA_CHECK(check_multiplier(k));
  return make<KaseDevStop>(period, k);
}

}  // namespace quorva::indicators
