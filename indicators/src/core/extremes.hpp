// Window extremes by a linear scan, starting from the largest finite magnitude, and the
// quantile of a sorted sample with linear interpolation between neighbours.
#pragma once

#include <cmath>
#include <cstddef>
#include <span>

#include "core/window.hpp"

namespace quorva::indicators {

inline constexpr double kLargest = 1.7976931348623157e308;

inline double window_max(const Window<double>& w) {
  double m = -kLargest;
  w.for_each([&](double v) {
    if (v > m) m = v;
  });
  return m;
}

inline double window_min(const Window<double>& w) {
  double m = kLargest;
  w.for_each([&](double v) {
    if (v < m) m = v;
  });
  return m;
}

// q(p) of ascending values s: position (N - 1) * p, interpolated towards the next value.
inline double quantile_sorted(std::span<const double> s, double p) {
  const std::size_t n = s.size();
  const double pos = static_cast<double>(n - 1) * p;
  const double fl = std::floor(pos);
  const std::size_t i = static_cast<std::size_t>(fl);
  if (i < n - 1) return s[i] + (s[i + 1] - s[i]) * (pos - fl);
  return s[n - 1];
}

}  // namespace quorva::indicators
