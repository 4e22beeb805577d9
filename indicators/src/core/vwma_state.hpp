// The volume-weighted moving average as a reusable state: over the last `period` (price,
// volume) pairs, sum(price x volume) / sum(volume), with running sums re-summed exactly every
// 16 x period updates. When the window's volume is 0 the value is the newest price.
#pragma once

#include <cstddef>
#include <optional>

#include "core/window_sums.hpp"

namespace quorva::indicators {

class VwmaState {
 public:
  explicit VwmaState(std::size_t period) : sums_(period) {}

  std::optional<double> push(double price, double volume) {
    sums_.push({price * volume, volume});
    if (!sums_.full()) return std::nullopt;
    const double v = sums_.sum(1);
    if (v > 0.0) return sums_.sum(0) / v;
    return price;
  }

  bool ready() const { return sums_.full(); }
  std::size_t period() const { return sums_.period(); }

 private:
  WindowSums<2> sums_;
};

}  // namespace quorva::indicators
