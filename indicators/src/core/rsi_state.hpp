// Wilder's relative strength as a reusable state. The first input is only remembered; each
// later change splits into gain and loss; the first `period` of them seed the averages with
// their means, after which avg = fma(avg, n - 1, x) * (1 / n). The value is
// avg_gain * 100 / (avg_gain + avg_loss), or 50 when both averages are 0.
#pragma once

#include <cmath>
#include <cstddef>
#include <limits>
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

  // push() over a column of finite values, each result (or NaN) written to out[i]. Once both
  // averages are seeded they stay in registers; the ratios are taken afterwards, a block at a
  // time, in a vectorisable pass.
  void run(const double* x, std::size_t n, double* out) {
    std::size_t i = 0;
    for (; i < n && !(has_prev_ && gain_.ready()); ++i) {
      const auto v = push(x[i]);
      out[i] = v ? *v : std::numeric_limits<double>::quiet_NaN();
    }
    if (i == n) return;
    const double nm1 = gain_.nm1();
    const double inv = gain_.inv_n();
    double g = gain_.value();
    double l = loss_.value();
    double prev = prev_;
    constexpr std::size_t kBlock = 512;
    double gains[kBlock];
    double losses[kBlock];
    while (i < n) {
      const std::size_t len = n - i < kBlock ? n - i : kBlock;
      for (std::size_t k = 0; k < len; ++k) {
        const double change = x[i + k] - prev;
        prev = x[i + k];
        // gain - change is the loss bit for bit (+0 for every change >= 0, -change below) and,
        // unlike a second comparison, does not become a branch that random data mispredicts.
        const double gain = change > 0.0 ? change : 0.0;
        g = std::fma(g, nm1, gain) * inv;
        l = std::fma(l, nm1, gain - change) * inv;
        gains[k] = g;
        losses[k] = l;
      }
      for (std::size_t k = 0; k < len; ++k) {
        const double total = gains[k] + losses[k];
        out[i + k] = total == 0.0 ? 50.0 : gains[k] * 100.0 / total;
      }
      i += len;
    }
    gain_.set_value(g);
    loss_.set_value(l);
    prev_ = prev;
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
