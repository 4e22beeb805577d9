// The commodity channel index as a reusable state: typical prices in a window with a running
// sum; once full, (tp - mean) / (mean deviation x 0.015), or 0 when the mean deviation is 0.
#pragma once

#include <cmath>
#include <cstddef>
#include <optional>

#include "core/typical_price.hpp"
#include "core/window_sums.hpp"

namespace quorva::indicators {

class CciState {
 public:
  explicit CciState(std::size_t period) : tps_(period), n_(static_cast<double>(period)) {}

  std::optional<double> push(double tp) {
    tps_.push({tp});
    if (!tps_.full()) return std::nullopt;
    const double mean = tps_.sum() / n_;
    double dev = 0.0;
    tps_.window().for_each([&](const auto& r) { dev += std::fabs(r[0] - mean); });
    const double md = dev / n_;
    if (md == 0.0) return 0.0;
    return (tp - mean) / (md * kScale);
  }

 private:
  static constexpr double kScale = 0.015;
  WindowSums<1> tps_;
  double n_;
};

}  // namespace quorva::indicators
