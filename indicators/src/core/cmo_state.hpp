// Chande's momentum as a reusable state: the first input is only remembered; each later change
// splits into a gain and a loss kept in a window of `period` pairs with running sums SG and SL.
// Once the window is full the value is 100 * (SG - SL) / (SG + SL), or 0 when SG + SL = 0.
// A running sum whose window holds no non-zero term is set to exactly 0, so that subtraction
// residue cannot turn a flat window into a spurious +-100.
#pragma once

#include <cstddef>
#include <optional>
#include <utility>

#include "core/window.hpp"

namespace quorva::indicators {

class CmoState {
 public:
  explicit CmoState(std::size_t period) : window_(period) {}

  std::optional<double> push(double x) {
    if (!has_prev_) {
      prev_ = x;
      has_prev_ = true;
      return std::nullopt;
    }
    const double change = x - prev_;
    prev_ = x;
    const double gain = change > 0.0 ? change : 0.0;
    const double loss = change < 0.0 ? -change : 0.0;
    if (auto old = window_.push({gain, loss})) {
      sg_ -= old->first;
      sl_ -= old->second;
      if (old->first != 0.0) --gains_;
      if (old->second != 0.0) --losses_;
    }
    sg_ += gain;
    sl_ += loss;
    if (gain != 0.0) ++gains_;
    if (loss != 0.0) ++losses_;
    if (gains_ == 0) sg_ = 0.0;
    if (losses_ == 0) sl_ = 0.0;
    if (!window_.full()) return std::nullopt;
    const double total = sg_ + sl_;
    if (total == 0.0) return 0.0;
    return 100.0 * (sg_ - sl_) / total;
  }

 private:
  Window<std::pair<double, double>> window_;
  bool has_prev_ = false;
  double prev_ = 0.0;
  double sg_ = 0.0;
  double sl_ = 0.0;
  std::size_t gains_ = 0;
  std::size_t losses_ = 0;
};

}  // namespace quorva::indicators
