// Williams' accumulation/distribution total. The first bar is only remembered; afterwards
// term = c - min(l, c1) when c > c1, c - max(h, c1) when c < c1, 0 when equal; total += term.
#pragma once

#include <algorithm>
#include <optional>

#include "quorva/indicators/records.hpp"

namespace quorva::indicators {

class WadState {
 public:
  std::optional<double> push(const Candle& bar) {
    const bool first = !seen_;
    if (!first) {
      if (bar.close > prev_close_) {
        total_ += bar.close - std::min(bar.low, prev_close_);
      } else if (bar.close < prev_close_) {
        total_ += bar.close - std::max(bar.high, prev_close_);
      }
    }
    seen_ = true;
    prev_close_ = bar.close;
    if (first) return std::nullopt;
    return total_;
  }

 private:
  bool seen_ = false;
  double prev_close_ = 0.0;
  double total_ = 0.0;
};

}  // namespace quorva::indicators
