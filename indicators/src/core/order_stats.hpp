// Order statistics and the overflow-safe midpoint.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace quorva::indicators {

// (a + b) / 2 while both magnitudes allow it; a / 2 + b / 2 otherwise.
inline double midpoint(double a, double b) {
  constexpr double kHalfMax = 8.98846567431158e307;
  if (std::fabs(a) <= kHalfMax && std::fabs(b) <= kHalfMax) return (a + b) / 2.0;
  return a / 2.0 + b / 2.0;
}

// IEEE total order: -0 sorts before +0; numeric order otherwise for finite values.
inline bool total_less(double a, double b) {
  std::int64_t ia, ib;
  std::memcpy(&ia, &a, sizeof ia);
  std::memcpy(&ib, &b, sizeof ib);
  ia ^= static_cast<std::int64_t>(static_cast<std::uint64_t>(ia >> 63) >> 1);
  ib ^= static_cast<std::int64_t>(static_cast<std::uint64_t>(ib >> 63) >> 1);
  return ia < ib;
}

inline void sort_total(std::span<double> v) { std::sort(v.begin(), v.end(), total_less); }

// Median of sorted values: the middle element, or the midpoint of the two central ones.
inline double median_sorted(std::span<const double> v) {
  const std::size_t n = v.size();
  if (n % 2 == 1) return v[n / 2];
  return midpoint(v[n / 2 - 1], v[n / 2]);
}

}  // namespace quorva::indicators
