// Shared machinery of the swing-pattern detectors. Each detector inspects the last N confirmed
// swing points (5 % reversals). Once N points exist every valid bar yields: the detector's verdict
// (+1 bullish, -1 bearish, 0 no match) on the bar that confirms a new point, 0 on any other bar.
#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <optional>

#include "core/series.hpp"
#include "core/swing_tracker.hpp"

namespace quorva::indicators {

// Derived must provide `double test(const SwingPoint* p) const`, p[0] the oldest of N points.
template <class Derived, std::size_t N>
class SwingPattern : public BarSeries<Derived> {
 public:
  std::optional<double> step(const Candle& bar) {
    const bool added = swings_.step(bar.high, bar.low);
    if (swings_.size() < N) return std::nullopt;
    if (!added) return 0.0;
    return static_cast<const Derived*>(this)->test(swings_.data());
  }

  std::size_t warmup() const override { return N + 1; }

 private:
  SwingTracker swings_{N};
};

// Inclusive range test; a NaN ratio (zero over zero) fails it, and so does an infinite one.
inline bool in_range(double x, double lo, double hi) { return x >= lo && x <= hi; }

// Bullish (+1) when the pattern ends on a swing low, bearish (-1) when it ends on a swing high.
inline double by_last_low(const SwingPoint& last) { return last.kind < 0 ? 1.0 : -1.0; }

// |a - b| <= 0.03 x max(|a|, |b|, smallest normal): equal within 3 % of the larger magnitude.
inline bool roughly_equal(double a, double b) {
  return std::fabs(a - b) <= 0.03 * std::max({std::fabs(a), std::fabs(b), DBL_MIN});
}

// The last four points of a range-type pattern split into older and newer highs and lows.
struct HighsLows {
  double h1, h2, l1, l2;
};

inline HighsLows highs_lows(const SwingPoint* p) {
  if (p[3].kind > 0) return {p[1].price, p[3].price, p[0].price, p[2].price};
  return {p[0].price, p[2].price, p[1].price, p[3].price};
}

// Ratio bounds of a five-point harmonic pattern X, A, B, C, D (all inclusive).
struct HarmonicBounds {
  double ab_lo, ab_hi;  // |AB / XA|
  double bc_lo, bc_hi;  // |BC / AB|
  double cd_lo, cd_hi;  // |CD / BC|
  double ad_lo, ad_hi;  // |AD / XA|
};

// Tests the four leg ratios in order; the first failure gives 0.
inline double xabcd(const SwingPoint* p, const HarmonicBounds& r) {
  const double xa = p[1].price - p[0].price;
  const double ab = p[2].price - p[1].price;
  const double bc = p[3].price - p[2].price;
  const double cd = p[4].price - p[3].price;
  const double ad = p[4].price - p[1].price;
  if (!in_range(std::fabs(ab / xa), r.ab_lo, r.ab_hi)) return 0.0;
  if (!in_range(std::fabs(bc / ab), r.bc_lo, r.bc_hi)) return 0.0;
  if (!in_range(std::fabs(cd / bc), r.cd_lo, r.cd_hi)) return 0.0;
  if (!in_range(std::fabs(ad / xa), r.ad_lo, r.ad_hi)) return 0.0;
  return by_last_low(p[4]);
}

}  // namespace quorva::indicators
