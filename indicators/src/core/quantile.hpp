// Linearly interpolated quantile of sorted values, and the sorted copy of a window that the
// order-statistic members read it from.
#pragma once

#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

#include "core/order_stats.hpp"
#include "core/scratch.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

// Position p = q * (n - 1); v[floor p] + (v[floor p + 1] - v[floor p]) * (p - floor p), or the
// last element when floor p is the last index.
inline double interpolated_quantile(std::span<const double> v, double q) {
  const double p = q * static_cast<double>(v.size() - 1);
  const double f = std::floor(p);
  const std::size_t i = static_cast<std::size_t>(f);
  if (i + 1 >= v.size()) return v[v.size() - 1];
  return v[i] + (v[i + 1] - v[i]) * (p - f);
}

// Copies the window into `scratch` (grown to the window's size) and sorts it by the total order.
inline std::span<double> sorted_copy(const Window<double>& w, std::vector<double>& scratch) {
  double* out = fit(scratch, w.size());
  std::size_t k = 0;
  w.for_each([&](double v) { out[k++] = v; });
  std::span<double> s(scratch.data(), k);
  sort_total(s);
  return s;
}

}  // namespace quorva::indicators
