// WindowSums that also count, per column, the values in the window that are not zero. A column
// whose window holds only zeros reports a sum of exactly 0, so a ratio's zero-denominator rule
// still applies after non-zero values have left (a running sum can keep a rounding residue).
#pragma once

#include <array>
#include <cstddef>

#include "core/window_sums.hpp"

namespace quorva::indicators {

template <std::size_t N>
class ZeroedWindowSums {
 public:
  using Row = typename WindowSums<N>::Row;

  explicit ZeroedWindowSums(std::size_t period) : sums_(period) {}

  void push(const Row& x) {
    if (sums_.full()) {
      const Row& old = sums_.window().oldest();
      for (std::size_t j = 0; j < N; ++j) nonzero_[j] -= old[j] != 0.0 ? 1 : 0;
    }
    for (std::size_t j = 0; j < N; ++j) nonzero_[j] += x[j] != 0.0 ? 1 : 0;
    sums_.push(x);
  }

  bool full() const { return sums_.full(); }
  std::size_t period() const { return sums_.period(); }
  double sum(std::size_t j) const { return nonzero_[j] == 0 ? 0.0 : sums_.sum(j); }

 private:
  WindowSums<N> sums_;
  std::array<std::size_t, N> nonzero_{};
};

}  // namespace quorva::indicators
