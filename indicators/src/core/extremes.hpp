// Window extremes by a linear scan, starting from the largest finite magnitude, and the
// quantile of a sorted sample with linear interpolation between neighbours.
#pragma once

#include <algorithm>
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

// Highest and lowest of a window of finite values, read through `high_of` and `low_of`. Four
// independent accumulators per extreme keep the scan from being one long chain of dependent
// comparisons. The extremes' values do not depend on the order; only the sign of a zero extreme
// could, so a zero is settled by the plain oldest-first scan, which keeps the first of equal
// values as std::max and std::min do.
struct HighLow {
  double high;
  double low;
};

template <class T, class HighOf, class LowOf>
HighLow window_high_low(const Window<T>& w, HighOf high_of, LowOf low_of) {
  double hi[4] = {-kLargest, -kLargest, -kLargest, -kLargest};
  double lo[4] = {kLargest, kLargest, kLargest, kLargest};
  const auto [older, newer] = w.runs();
  for (std::span<const T> run : {older, newer}) {
    std::size_t i = 0;
    for (; i + 4 <= run.size(); i += 4) {
      for (std::size_t k = 0; k < 4; ++k) {
        hi[k] = std::max(hi[k], high_of(run[i + k]));
        lo[k] = std::min(lo[k], low_of(run[i + k]));
      }
    }
    for (; i < run.size(); ++i) {
      hi[0] = std::max(hi[0], high_of(run[i]));
      lo[0] = std::min(lo[0], low_of(run[i]));
    }
  }
  HighLow r{std::max(std::max(hi[0], hi[1]), std::max(hi[2], hi[3])),
            std::min(std::min(lo[0], lo[1]), std::min(lo[2], lo[3]))};
  if (r.high == 0.0 || r.low == 0.0) [[unlikely]] {
    r = {-kLargest, kLargest};
    w.for_each([&](const T& v) {
      r.high = std::max(r.high, high_of(v));
      r.low = std::min(r.low, low_of(v));
    });
  }
  return r;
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
