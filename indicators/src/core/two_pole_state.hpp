// The two-pole smoother (the super smoother) as a reusable state.
//
// Coefficients for period n: arg = 4.442882938158366 / n (sqrt(2) pi / n); a = exp(-arg);
// c2 = 2a cos(arg); c3 = -a^2; c1 = 1 - c2 - c3.
// Recursion: f = (c1 * midpoint(x, x1) + c2 * f1) + c3 * f2, x1 the previous input and f1, f2
// the two previous outputs. Start-up: until the previous input and two previous outputs exist
// (the first two inputs) the output is the input itself.
#pragma once

#include <cmath>
#include <cstddef>

#include "core/order_stats.hpp"

namespace quorva::indicators {

class TwoPoleSmoother {
 public:
  explicit TwoPoleSmoother(std::size_t n) {
    const double arg = 4.442882938158366 / static_cast<double>(n);
    const double a = std::exp(-arg);
    c2_ = 2.0 * a * std::cos(arg);
    c3_ = -(a * a);
    c1_ = 1.0 - c2_ - c3_;
  }

  double step(double x) {
    const double f = seen_ >= 2 ? (c1_ * midpoint(x, x1_) + c2_ * f1_) + c3_ * f2_ : x;
    f2_ = f1_;
    f1_ = f;
    x1_ = x;
    if (seen_ < 2) ++seen_;
    return f;
  }

 private:
  double c1_ = 0.0;
  double c2_ = 0.0;
  double c3_ = 0.0;
  int seen_ = 0;  // inputs seen, capped at 2
  double x1_ = 0.0;
  double f1_ = 0.0;
  double f2_ = 0.0;
};

}  // namespace quorva::indicators
