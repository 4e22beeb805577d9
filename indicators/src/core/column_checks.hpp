// Checks for the batch runs: one vectorisable pass over a chunk of rows tells whether every row
// would be accepted, so that an evaluator can run the chunk in a loop without the per-row
// acceptance branch while the chunk is still in cache.
#pragma once

#include <algorithm>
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
  // One pass reads each column once: x * 0 sums to 0 only over finite values. Among finite
  // values x - y >= 0 exactly when x >= y, so the rules become margins (high over the larger of
  // open and close, the smaller of them over low, the volume itself) whose least must not be
  // negative. Both run in lanes of doubles alone, so the pass vectorises. Absent volume reads
  // as 0.
  const double* v = b.volume ? b.volume + from : c;
  const double vs = b.volume ? 1.0 : 0.0;  // 0 * close: finite by the close's own check
  double zero[4] = {0.0, 0.0, 0.0, 0.0};
  double least[4] = {0.0, 0.0, 0.0, 0.0};
  std::size_t i = 0;
  auto row = [&](std::size_t j, double& z, double& m) {
    const double vj = v[j] * vs;
    z += ((o[j] * 0.0 + h[j] * 0.0) + (l[j] * 0.0 + c[j] * 0.0)) + vj * 0.0;
    const double top = o[j] < c[j] ? c[j] : o[j];
    const double bottom = o[j] < c[j] ? o[j] : c[j];
    const double above = h[j] - top;
    const double below = bottom - l[j];
    const double r = above < below ? above : below;
    const double rv = r < vj ? r : vj;
    m = rv < m ? rv : m;
  };
  for (; i + 4 <= n; i += 4) {
    for (std::size_t k = 0; k < 4; ++k) row(i + k, zero[k], least[k]);
  }
  for (; i < n; ++i) row(i, zero[0], least[0]);
  const double lo = std::min({least[0], least[1], least[2], least[3]});
  return lo >= 0.0 && (zero[0] + zero[1]) + (zero[2] + zero[3]) == 0.0;
}

}  // namespace quorva::indicators
