// Window extremes by a linear scan, starting from the largest finite magnitude.
#pragma once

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

}  // namespace quorva::indicators
