// The two-pole high-pass filter as a reusable state.
//
// Alpha for period n: w = 4.442212012175967 / n (0.707 * 2 pi / n);
// alpha = (cos w + sin w - 1) / cos w.
// Recursion: h = (1 - alpha/2)^2 (x - 2 x1 + x2) + 2 (1 - alpha) h1 - (1 - alpha)^2 h2, with
// the two previous inputs x1, x2 and outputs h1, h2. Start-up: 0 until two previous inputs exist.
#pragma once

#include <cmath>
#include <cstddef>

namespace quorva::indicators {

class HighpassState {
 public:
  explicit HighpassState(std::size_t n) {
    const double w = 4.442212012175967 / static_cast<double>(n);
    const double alpha = (std::cos(w) + std::sin(w) - 1.0) / std::cos(w);
    k_in_ = (1.0 - alpha / 2.0) * (1.0 - alpha / 2.0);
    k_h1_ = 2.0 * (1.0 - alpha);
    k_h2_ = (1.0 - alpha) * (1.0 - alpha);
  }

  double step(double x) {
    const double h = seen_ >= 2 ? k_in_ * (x - 2.0 * x1_ + x2_) + k_h1_ * h1_ - k_h2_ * h2_ : 0.0;
    x2_ = x1_;
    x1_ = x;
    h2_ = h1_;
    h1_ = h;
    if (seen_ < 2) ++seen_;
    return h;
  }

 private:
  double k_in_ = 0.0;
  double k_h1_ = 0.0;
  double k_h2_ = 0.0;
  int seen_ = 0;  // inputs seen, capped at 2
  double x1_ = 0.0;
  double x2_ = 0.0;
  double h1_ = 0.0;
  double h2_ = 0.0;
};

}  // namespace quorva::indicators
