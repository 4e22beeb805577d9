// Drawdown passes over a window, oldest to newest.
//
// Returns: equity starts at 1 and is multiplied by (1 + r) for each return; the peak starts at 1
// and follows the highest equity so far. Levels: the peak starts at the first level and follows
// the highest level so far.
#pragma once

#include <algorithm>

#include "core/window.hpp"

namespace quorva::indicators {

// Calls f(r, equity, peak) for every return of the window, in order.
template <class F>
void for_each_equity(const Window<double>& w, F&& f) {
  double e = 1.0;
  double p = 1.0;
  w.for_each([&](double r) {
    e = e * (1.0 + r);
    p = std::max(p, e);
    f(r, e, p);
  });
}

// (peak - equity) / peak of a return window's element.
inline double return_drawdown(double e, double p) { return (p - e) / p; }

// Calls f(drawdown) for every level of the window, in order: (peak - level) / peak, the peak
// running over the window. A level whose running peak is not above 0 has no meaningful drawdown
// and counts as 0 (a non-positive peak would give a division by zero or a negative fraction).
template <class F>
void for_each_level_drawdown(const Window<double>& w, F&& f) {
  bool first = true;
  double p = 0.0;
  w.for_each([&](double x) {
    p = first ? x : std::max(p, x);
    first = false;
    f(p > 0.0 ? (p - x) / p : 0.0);
  });
}

}  // namespace quorva::indicators
