// The zero-lag EMA as a reusable state. With lag = floor((period - 1) / 2), each input is
// de-lagged as d = fma(x, 2, -(the input lag steps back)) and the EMA(period) of d (seeded with
// the mean of its first period values) is the value. A non-finite d yields nothing and leaves
// the average unchanged; the first value comes with input period + lag.
#pragma once

#include <cmath>
#include <cstddef>
#include <optional>

#include "core/smoothing.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

class ZlemaState {
 public:
  explicit ZlemaState(std::size_t period) : inputs_((period - 1) / 2 + 1), ema_(period) {}

  std::optional<double> push(double x) {
    inputs_.push(x);
    if (!inputs_.full()) return std::nullopt;
    const double d = std::fma(x, 2.0, -inputs_.oldest());
    if (!std::isfinite(d)) return std::nullopt;
    return ema_.push(d);
  }

  // Inputs needed before the first value: period + floor((period - 1) / 2).
  static std::size_t warmup(std::size_t period) { return period + (period - 1) / 2; }

 private:
  Window<double> inputs_;
  EmaSeed ema_;
};

}  // namespace quorva::indicators
