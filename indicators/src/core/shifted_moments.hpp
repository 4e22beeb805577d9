// Running mean and variance over a window, kept as sums of deviations from a shift K. The shift
// is re-centred on the window mean every `period` updates, and the sums recomputed exactly, so
// that neither cancellation nor drift builds up.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/window.hpp"

namespace quorva::indicators {

class ShiftedMoments {
 public:
  explicit ShiftedMoments(std::size_t period) : period_(period) {}

  void add(double x) {
    if (!k_set_) {
      k_ = x;
      k_set_ = true;
    }
    const double d = x - k_;
    s1_ += d;
    s2_ += d * d;
  }

  void remove(double y) {
    const double d = y - k_;
    s1_ -= d;
    s2_ -= d * d;
  }

  // Counts one update; every `period` updates re-centres on the window's plain mean.
  void tick(const Window<double>& w) {
    if (++since_ == period_) [[unlikely]] {
      recentre(w);
      since_ = 0;
    }
  }

  // Out of line: it runs once every `period` updates and would keep the per-update path from
  // being inlined into the batch loop.
  [[gnu::noinline]] void recentre(const Window<double>& w) {
    if (w.empty()) {
      k_set_ = false;
      k_ = s1_ = s2_ = 0.0;
      return;
    }
    double sum = 0.0;
    w.for_each([&](double v) { sum += v; });
    k_ = sum / static_cast<double>(w.size());
    k_set_ = true;
    s1_ = s2_ = 0.0;
    w.for_each([&](double v) {
      const double d = v - k_;
      s1_ += d;
      s2_ += d * d;
    });
  }

  double shift() const { return k_; }
  double s1() const { return s1_; }
  double s2() const { return s2_; }

  double mean(std::size_t n) const { return k_ + s1_ / static_cast<double>(n); }
  double variance(std::size_t n) const {
    const double dn = static_cast<double>(n);
    const double m = s1_ / dn;
    return std::max(s2_ / dn - m * m, 0.0);
  }
  double stddev(std::size_t n) const { return std::sqrt(variance(n)); }

 private:
  std::size_t period_;
  std::size_t since_ = 0;
  bool k_set_ = false;
  double k_ = 0.0;
  double s1_ = 0.0;
  double s2_ = 0.0;
};

// A window of `period` values with its shifted moments: evict the oldest when full, add the new
// value, then count the update towards re-centring. A window whose values are all equal is
// recognised exactly (by the run of equal values at its newest end): its mean is that value and
// its variance 0, whatever rounding residue the running sums still carry from earlier values.
class MovingMoments {
 public:
  explicit MovingMoments(std::size_t period) : window_(period), moments_(period) {}

  void push(double x) {
    run_ = (window_.size() > 0 && window_.newest() == x) ? run_ + 1 : 1;
    if (auto old = window_.push(x)) moments_.remove(*old);
    moments_.add(x);
    moments_.tick(window_);
  }

  bool full() const { return window_.full(); }
  std::size_t size() const { return window_.size(); }
  const Window<double>& window() const { return window_; }
  const ShiftedMoments& moments() const { return moments_; }
  // Whether every value in the window is the same.
  bool constant() const { return run_ >= window_.size(); }

  double mean() const { return constant() ? window_.newest() : moments_.mean(window_.size()); }
  double variance() const { return constant() ? 0.0 : moments_.variance(window_.size()); }
  double stddev() const { return constant() ? 0.0 : moments_.stddev(window_.size()); }

 private:
  Window<double> window_;
  ShiftedMoments moments_;
  std::size_t run_ = 0;
};

}  // namespace quorva::indicators
