// Running central moments up to the fourth over a window, kept as sums of powers of x - K around
// a shift K that is re-centred on the window mean every `period` updates (sums recomputed
// exactly then). Also tracks the run of identical trailing values, so that a constant window is
// recognised exactly rather than through the rounding residue of the running sums.
#pragma once

#include <algorithm>
#include <cstddef>

#include "core/window.hpp"

namespace quorva::indicators {

class HigherMoments {
 public:
  explicit HigherMoments(std::size_t period) : window_(period), period_(period) {}

  void push(double x) {
    if (auto old = window_.push(x)) add(*old, -1.0);
    if (!k_set_) {
      k_ = x;
      k_set_ = true;
    }
    add(x, 1.0);
    run_ = (run_ > 0 && x == last_) ? run_ + 1 : 1;
    last_ = x;
    if (++since_ == period_) {
      recentre();
      since_ = 0;
    }
  }

  bool full() const { return window_.full(); }
  // Every value of the window is the same (the variance is exactly zero).
  bool constant() const { return run_ >= window_.size(); }

  struct Central {
    double m2, m3, m4;
  };

  // Population central moments of the window from the shifted power sums.
  Central central() const {
    const double n = static_cast<double>(window_.size());
    const double d = s1_ / n;
    const double a2 = s2_ / n;
    const double a3 = s3_ / n;
    const double a4 = s4_ / n;
    const double d2 = d * d;
    const double m2 = std::max(a2 - d2, 0.0);
    const double m3 = a3 - 3.0 * d * a2 + 2.0 * d2 * d;
    const double m4 = a4 - 4.0 * d * a3 + 6.0 * d2 * a2 - 3.0 * d2 * d2;
    return {m2, m3, std::max(m4, 0.0)};
  }

 private:
  void add(double x, double sign) {
    const double d = x - k_;
    const double d2 = d * d;
    s1_ += sign * d;
    s2_ += sign * d2;
    s3_ += sign * d2 * d;
    s4_ += sign * d2 * d2;
  }

  void recentre() {
    double sum = 0.0;
    window_.for_each([&](double v) { sum += v; });
    k_ = sum / static_cast<double>(window_.size());
    s1_ = s2_ = s3_ = s4_ = 0.0;
    window_.for_each([&](double v) { add(v, 1.0); });
  }

  Window<double> window_;
  std::size_t period_;
  std::size_t since_ = 0;
  std::size_t run_ = 0;
  double last_ = 0.0;
  bool k_set_ = false;
  double k_ = 0.0;
  double s1_ = 0.0, s2_ = 0.0, s3_ = 0.0, s4_ = 0.0;
};

}  // namespace quorva::indicators
