// The smoothing conventions shared by the families: EMA seeded with the mean of its first n
// inputs, Wilder's average seeded the same way, and the plain running states built on them.
#pragma once

#include <cmath>
#include <cstddef>
#include <optional>

#include "core/sum_ring.hpp"

namespace quorva::indicators {

// Exponential average: alpha = 2 / (n + 1); the n-th input yields the mean of the first n
// (summed in arrival order); afterwards ema = fma(alpha, x, beta * ema).
class EmaSeed {
 public:
  explicit EmaSeed(std::size_t n)
      : n_(n), alpha_(2.0 / (static_cast<double>(n) + 1.0)), beta_(1.0 - alpha_) {}
  // An EMA with an explicit smoothing constant, still seeded with the mean of n inputs.
  EmaSeed(std::size_t n, double alpha) : n_(n), alpha_(alpha), beta_(1.0 - alpha) {}

  std::optional<double> push(double x) {
    if (count_ < n_) {
      sum_ += x;
      if (++count_ < n_) return std::nullopt;
      value_ = sum_ / static_cast<double>(n_);
      return value_;
    }
    value_ = std::fma(alpha_, x, beta_ * value_);
    return value_;
  }

  bool ready() const { return count_ >= n_; }
  double value() const { return value_; }
  std::size_t period() const { return n_; }
  double alpha() const { return alpha_; }

 private:
  std::size_t n_;
  double alpha_;
  double beta_;
  std::size_t count_ = 0;
  double sum_ = 0.0;
  double value_ = 0.0;
};

// Wilder's average: seeded with the mean of the first n inputs, then
// avg = fma(avg, n - 1, x) * (1 / n).
class WilderSeed {
 public:
  explicit WilderSeed(std::size_t n)
      : n_(n), nm1_(static_cast<double>(n) - 1.0), inv_n_(1.0 / static_cast<double>(n)) {}

  std::optional<double> push(double x) {
    if (count_ < n_) {
      sum_ += x;
      if (++count_ < n_) return std::nullopt;
      value_ = sum_ / static_cast<double>(n_);
      return value_;
    }
    value_ = std::fma(value_, nm1_, x) * inv_n_;
    return value_;
  }

  bool ready() const { return count_ >= n_; }
  double value() const { return value_; }

  // For batch loops that keep the average in a register once it is seeded: the constants of
  // the step, and the value to resume from.
  double nm1() const { return nm1_; }
  double inv_n() const { return inv_n_; }
  void set_value(double v) { value_ = v; }

  // Once seeded: replaces each x[i] by the average after pushing it.
  void run_ready(double* x, std::size_t n) {
    double v = value_;
    for (std::size_t i = 0; i < n; ++i) {
      v = std::fma(v, nm1_, x[i]) * inv_n_;
      x[i] = v;
    }
    value_ = v;
  }

 private:
  std::size_t n_;
  double nm1_;
  double inv_n_;
  std::size_t count_ = 0;
  double sum_ = 0.0;
  double value_ = 0.0;
};

// The simple moving average as a reusable state.
class SmaState {
 public:
  explicit SmaState(std::size_t n) : ring_(n) {}
  std::optional<double> push(double x) {
    ring_.push(x);
    return ring_.mean();
  }
  bool ready() const { return ring_.full(); }
  const SumRing& ring() const { return ring_; }
  // push(x[i]) for every i in [0, n), each result (or NaN) written to out[i].
  void run(const double* x, std::size_t n, double* out) { ring_.run(x, n, out); }
  // For two full averages: the means of this one fed to `next`, next's means written to out.
  void run_into(SmaState& next, const double* x, std::size_t n, double* out) {
    ring_.run_into(next.ring_, x, n, out);
  }

 private:
  SumRing ring_;
};

}  // namespace quorva::indicators
