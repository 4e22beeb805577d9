// Quantiles of a sorted sample by linear interpolation between neighbouring positions.
#pragma once

#include <cmath>
#include <cstddef>
#include <span>

namespace quorva::indicators {

// The value at fractional position q (0 <= q <= size - 1) of sorted values:
// lo = floor(q), hi = ceil(q); v[lo] + (v[hi] - v[lo]) * (q - lo).
inline double interpolate_sorted(std::span<const double> v, double q) {
  const double fl = std::floor(q);
  const auto lo = static_cast<std::size_t>(fl);
  const auto hi = static_cast<std::size_t>(std::ceil(q));
  if (hi == lo) return v[lo];
  return v[lo] + (v[hi] - v[lo]) * (q - fl);
}

}  // namespace quorva::indicators
