// Close-to-close log returns for the return-based members, and the sample standard deviation
// read from shifted moments.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

#include "core/shifted_moments.hpp"

namespace quorva::indicators {

// A log return needs a positive close: closes at or below 0 are not accepted (the caller skips
// the step), so that no infinite or NaN return ever enters a window or a running sum.
inline bool positive_close(double x) { return x > 0.0; }

// The previous accepted close and the return to the next one. The first close is only stored.
class LogReturnState {
 public:
  std::optional<double> push(double x) {
    std::optional<double> r;
    if (has_prev_) r = std::log(x / prev_);
    prev_ = x;
    has_prev_ = true;
    return r;
  }

  bool has_prev() const { return has_prev_; }
  double prev() const { return prev_; }

 private:
  bool has_prev_ = false;
  double prev_ = 0.0;
};

// Sample variance sqrt-free form: max((S2 - S1^2/n)/(n - 1), 0) over n values (n >= 2).
inline double sample_variance(const ShiftedMoments& m, std::size_t n) {
  const double dn = static_cast<double>(n);
  return std::max((m.s2() - m.s1() * m.s1() / dn) / (dn - 1.0), 0.0);
}

inline double sample_stddev(const ShiftedMoments& m, std::size_t n) {
  return std::sqrt(sample_variance(m, n));
}

}  // namespace quorva::indicators
