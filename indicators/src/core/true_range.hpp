// True range and Wilder's average true range as reusable states over valid bars.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

#include "core/smoothing.hpp"
#include "quorva/indicators/records.hpp"

namespace quorva::indicators {

// H - L on the first bar, afterwards max(H - L, |H - Cp|, |L - Cp|).
class TrueRangeState {
 public:
  double push(const Candle& bar) {
    double tr = bar.high - bar.low;
    if (has_prev_) {
      tr = std::max({tr, std::fabs(bar.high - prev_close_), std::fabs(bar.low - prev_close_)});
    }
    prev_close_ = bar.close;
    has_prev_ = true;
    return tr;
  }

  bool has_prev() const { return has_prev_; }
  double prev_close() const { return prev_close_; }

 private:
  bool has_prev_ = false;
  double prev_close_ = 0.0;
};

// Wilder's average of the true range; the first value comes with the period-th bar.
class AtrState {
 public:
  explicit AtrState(std::size_t period) : avg_(period) {}

  std::optional<double> push(const Candle& bar) { return avg_.push(tr_.push(bar)); }
  bool ready() const { return avg_.ready(); }
  double value() const { return avg_.value(); }

 private:
  TrueRangeState tr_;
  WilderSeed avg_;
};

}  // namespace quorva::indicators
