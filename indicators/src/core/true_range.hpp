// True range and Wilder's average true range as reusable states over valid bars.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>

#include "core/smoothing.hpp"
#include "quorva/indicators/records.hpp"

namespace quorva::indicators {

// max(H - L, |H - Cp|, |L - Cp|): all three are at least +0 for a valid bar, so which of equal
// values is taken does not change a bit.
inline double true_range(double h, double l, double cp) {
  const double a = h - l;
  const double b = std::fabs(h - cp);
  const double c = std::fabs(l - cp);
  const double m = a < b ? b : a;
  return m < c ? c : m;
}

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
  void set_prev_close(double c) {
    prev_close_ = c;
    has_prev_ = true;
  }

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

  // push() over columns of valid bars, each result (or NaN) written to out[i]. Once the average
  // is seeded the true ranges are taken in one vectorisable pass and averaged in a second.
  void run(const double* h, const double* l, const double* c, std::size_t n, double* out) {
    std::size_t i = 0;
    for (; i < n && !(avg_.ready() && tr_.has_prev()); ++i) {
      const auto v = push(Candle{0, c[i], h[i], l[i], c[i], 0.0});
      out[i] = v ? *v : std::numeric_limits<double>::quiet_NaN();
    }
    if (i == n) return;
    // True ranges a block at a time, then the average over the block into out.
    constexpr std::size_t kBlock = 8192;
    double tr[kBlock];
    for (std::size_t s = i; s < n; s += kBlock) {
      const std::size_t len = n - s < kBlock ? n - s : kBlock;
      tr[0] = true_range(h[s], l[s], s == i ? tr_.prev_close() : c[s - 1]);
      for (std::size_t k = 1; k < len; ++k) tr[k] = true_range(h[s + k], l[s + k], c[s + k - 1]);
      avg_.run_ready(tr, len, out + s);
    }
    tr_.set_prev_close(c[n - 1]);
  }
  double value() const { return avg_.value(); }

 private:
  TrueRangeState tr_;
  WilderSeed avg_;
};

}  // namespace quorva::indicators
