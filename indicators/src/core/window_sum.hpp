// Running sum over a window of the last `period` values. The oldest value leaves before the new
// one is added; the sum is re-summed exactly (oldest to newest) every `period` pushes so that
// rounding cannot drift.
#pragma once

#include <cstddef>

#include "core/window.hpp"

namespace quorva::indicators {

class WindowSum {
 public:
  explicit WindowSum(std::size_t period) : window_(period) {}

  void push(double x) {
    if (auto old = window_.push(x)) sum_ -= *old;
    sum_ += x;
    if (++since_ == window_.capacity()) {
      double s = 0.0;
      window_.for_each([&](double v) { s += v; });
      sum_ = s;
      since_ = 0;
    }
  }

  bool full() const { return window_.full(); }
  std::size_t period() const { return window_.capacity(); }
  double sum() const { return sum_; }

 private:
  Window<double> window_;
  double sum_ = 0.0;
  std::size_t since_ = 0;
};

}  // namespace quorva::indicators
