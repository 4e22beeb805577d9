// The linearly weighted moving average as a reusable state: weights 1 (oldest) to n (newest).
// While filling, the plain sum is kept; at the n-th input the weighted sum is computed exactly;
// afterwards W = W + n*x - S, then S = S + x - y for the evicted y.
#pragma once

#include <cstddef>
#include <limits>
#include <optional>

#include "core/window.hpp"

namespace quorva::indicators {

class WmaState {
 public:
  explicit WmaState(std::size_t n)
      : window_(n),
        n_(static_cast<double>(n)),
        denom_(static_cast<double>(n) * (static_cast<double>(n) + 1.0) / 2.0) {}

  std::optional<double> push(double x) {
    if (!window_.full()) {
      window_.push(x);
      sum_ += x;
      if (!window_.full()) return std::nullopt;
      weighted_ = 0.0;
      double w = 1.0;
      window_.for_each([&](double v) {
        weighted_ += w * v;
        w += 1.0;
      });
      return weighted_ / denom_;
    }
    const double y = *window_.push(x);
    weighted_ = weighted_ + n_ * x - sum_;
    sum_ = sum_ + x - y;
    return weighted_ / denom_;
  }

  bool ready() const { return window_.full(); }

  // push(x[i]) for every i in [0, n), each result (or NaN) written to out[i]. Once the window is
  // full the sums stay in registers; from row `capacity` on the evicted value is read from x
  // itself, and the window takes the last rows at the end. The divisions stay in the loop: they
  // hang off the sums' latency chains, which leave the processor room to run them alongside.
  void run(const double* x, std::size_t n, double* out) {
    std::size_t i = 0;
    for (; i < n && !window_.full(); ++i) {
      const auto v = push(x[i]);
      out[i] = v ? *v : std::numeric_limits<double>::quiet_NaN();
    }
    const std::size_t cap = window_.capacity();
    double w = weighted_;
    double s = sum_;
    for (; i < n && i < cap; ++i) {
      const double y = *window_.push(x[i]);
      w = w + n_ * x[i] - s;
      s = s + x[i] - y;
      out[i] = w / denom_;
    }
    for (; i < n; ++i) {
      const double y = x[i - cap];
      w = w + n_ * x[i] - s;
      s = s + x[i] - y;
      out[i] = w / denom_;
    }
    weighted_ = w;
    sum_ = s;
    if (n > cap) {
      window_.clear();
      for (std::size_t k = n - cap; k < n; ++k) window_.push(x[k]);
    }
  }

 private:
  Window<double> window_;
  double n_;
  double denom_;
  double sum_ = 0.0;
  double weighted_ = 0.0;
};

}  // namespace quorva::indicators
