// The linearly weighted moving average as a reusable state: weights 1 (oldest) to n (newest).
// While filling, the plain sum is kept; at the n-th input the weighted sum is computed exactly;
// afterwards W = W + n*x - S, then S = S + x - y for the evicted y.
#pragma once

#include <cstddef>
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

 private:
  Window<double> window_;
  double n_;
  double denom_;
  double sum_ = 0.0;
  double weighted_ = 0.0;
};

}  // namespace quorva::indicators
