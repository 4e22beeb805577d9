// Wilder's relative strength as a reusable state. The first input is only remembered; each
// later change splits into gain and loss; the first `period` of them seed the averages with
// their means, after which avg = fma(avg, n - 1, x) * (1 / n). The value is
// avg_gain * 100 / (avg_gain + avg_loss), or 50 when both averages are 0.
#pragma once

#include <cstddef>
#include <optional>

#include "core/smoothing.hpp"

namespace quorva::indicators {

class RsiState {
 public:
  explicit RsiState(std::size_t period) : gain_(period), loss_(period) {}

  std::optional<double> push(double x) {
    if (!has_prev_) {
      prev_ = x;
      has_prev_ = true;
      return std::nullopt;
    }
    const double change = x - prev_;
    prev_ = x;
    return push_change(change);
  }

  // Feeds one change directly (for members whose change is not x minus the previous input).
  std::optional<double> push_change(double change) {
    const double gain = change > 0.0 ? change : 0.0;
    const double loss = change < 0.0 ? -change : 0.0;
    auto g = gain_.push(gain);
    auto l = loss_.push(loss);
    if (!g || !l) return std::nullopt;
    const double total = *g + *l;
    if (total == 0.0) return 50.0;
    return *g * 100.0 / total;
  }

 private:
  WilderSeed gain_;
  WilderSeed loss_;
  bool has_prev_ = false;
  double prev_ = 0.0;
};

}  // namespace quorva::indicators
