// Checks for the batch runs: one vectorisable pass over a chunk of rows tells whether every row
// would be accepted, so that an evaluator can run the chunk in a loop without the per-row
// acceptance branch while the chunk is still in cache.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>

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

// True when some x[j] == x[j - 1] for j in [1, n): four lanes of comparisons written out as
// vectors (the compiler's own vectoriser left the pass scalar).
inline bool any_equal_neighbours(const double* x, std::size_t n) {
  using V = double __attribute__((vector_size(32)));
  using M = long long __attribute__((vector_size(32)));
  auto load = [](const double* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
  };
  M hits = {0, 0, 0, 0};
  std::size_t j = 1;
  for (; j + 4 <= n; j += 4) hits |= load(x + j) == load(x + j - 1);
  bool any = (hits[0] | hits[1] | hits[2] | hits[3]) != 0;
  for (; j < n; ++j) any |= x[j] == x[j - 1];
  return any;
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
  // negative. Both run in four lanes of doubles, written out as vectors (the compiler's own
  // vectoriser left this pass scalar). Absent volume reads as 0.
  const double* v = b.volume ? b.volume + from : c;
  const double vs = b.volume ? 1.0 : 0.0;  // 0 * close: finite by the close's own check
  using V = double __attribute__((vector_size(32)));
  auto load = [](const double* p) {
    V x;
    std::memcpy(&x, p, sizeof x);
    return x;
  };
  V zero = {0.0, 0.0, 0.0, 0.0};
  V least = {0.0, 0.0, 0.0, 0.0};
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const V oj = load(o + i);
    const V hj = load(h + i);
    const V lj = load(l + i);
    const V cj = load(c + i);
    const V vj = load(v + i) * vs;
    zero += ((oj * 0.0 + hj * 0.0) + (lj * 0.0 + cj * 0.0)) + vj * 0.0;
    const V top = oj < cj ? cj : oj;
    const V bottom = oj < cj ? oj : cj;
    const V above = hj - top;
    const V below = bottom - lj;
    const V r = above < below ? above : below;
    const V rv = r < vj ? r : vj;
    least = rv < least ? rv : least;
  }
  double z = (zero[0] + zero[1]) + (zero[2] + zero[3]);
  double lo = std::min({least[0], least[1], least[2], least[3]});
  for (; i < n; ++i) {
    const double vj = v[i] * vs;
    z += ((o[i] * 0.0 + h[i] * 0.0) + (l[i] * 0.0 + c[i] * 0.0)) + vj * 0.0;
    const double above = h[i] - std::max(o[i], c[i]);
    const double below = std::min(o[i], c[i]) - l[i];
    lo = std::min({lo, above, below, vj});
  }
  return lo >= 0.0 && z == 0.0;
}

}  // namespace quorva::indicators
