// Checks for the batch runs: one vectorisable pass over a chunk of rows tells whether every row
// would be accepted, so that an evaluator can run the chunk in a loop without the per-row
// acceptance branch while the chunk is still in cache.
#pragma once

#include <cstddef>

#include "quorva/indicators/evaluator.hpp"

namespace quorva::indicators {

// True when every x[0, n) is finite: x * 0 is 0 for a finite x and NaN otherwise, and a sum of
// zeros stays 0. Eight independent lanes let the compiler vectorise the pass.
inline bool all_finite(const double* x, std::size_t n) {
  double acc[8] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    for (std::size_t k = 0; k < 8; ++k) acc[k] += x[i + k] * 0.0;
  }
  double a = 0.0;
  for (; i < n; ++i) a += x[i] * 0.0;
  for (double v : acc) a += v;
  return a == 0.0;
}

// True when every row of [from, to) passes the candle rules (absent columns take their
// defaults: open, high and low the close, volume 0). Branch-free per row, so the pass vectorises.
inline bool all_candles_ok(const ColumnBlock& b, std::size_t from, std::size_t to) {
  const std::size_t n = to - from;
  const double* c = b.close + from;
  const double* o = (b.open ? b.open : b.close) + from;
  const double* h = (b.high ? b.high : b.close) + from;
  const double* l = (b.low ? b.low : b.close) + from;
  if (!all_finite(o, n) || !all_finite(h, n) || !all_finite(l, n) || !all_finite(c, n)) {
    return false;
  }
  unsigned bad = 0;
  for (std::size_t i = 0; i < n; ++i) {
    bad |= static_cast<unsigned>(l[i] > h[i]) | static_cast<unsigned>(o[i] > h[i]) |
           static_cast<unsigned>(c[i] > h[i]) | static_cast<unsigned>(l[i] > o[i]) |
           static_cast<unsigned>(l[i] > c[i]);
  }
  if (b.volume != nullptr) {
    const double* v = b.volume + from;
    if (!all_finite(v, n)) return false;
    for (std::size_t i = 0; i < n; ++i) bad |= static_cast<unsigned>(v[i] < 0.0);
  }
  return bad == 0;
}

}  // namespace quorva::indicators
