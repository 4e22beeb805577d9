// The smoothing conventions shared by the families: EMA seeded with the mean of its first n
// inputs, Wilder's average seeded the same way, and the plain running states built on them.
#pragma once

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

#include "core/sum_ring.hpp"

namespace quorva::indicators {

// A state that forgets its start: out[i] = v after v = step(v, x[i]) for every i in [0, n),
// from v, whose final value is returned; x and out must not overlap.
//
// A chain of one multiply and one fused multiply-add per row is bound by its latency. Two runs
// of such a step from different states draw together by the smoothing factor every row, and
// once they meet in every bit they stay together, since the same step on the same inputs gives
// the same result. So the rows are cut into eight stretches that run side by side: the first
// from v, each later one from a guess (its first input) `warm` rows before its start. At each
// seam the later stretch's state must equal the earlier stretch's last state bit for bit, in
// which case its rows are exactly those of the serial run; where it does not, that stretch is
// run again from the true state. The result is the serial run's in every case.
template <class Step>
double run_converging(double v, const double* x, std::size_t n, double* out, std::size_t warm,
                      Step step) {
  constexpr std::size_t K = 8;
  auto serial = [&](double s, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      s = step(s, x[i]);
      out[i] = s;
    }
    return s;
  };
  // Worth it while the lanes' steps, (n + 7 warm) / 8, stay under half the serial ones.
  if (warm == 0 || 8 * warm >= 3 * n || n < 64 * K) return serial(v, 0, n);
  // Lane 0 runs rows [0, T) from v; lane k > 0 runs [start[k], start[k] + T), of which the
  // first `warm` rows only settle its state and [start[k] + warm, ...) are its own.
  const std::size_t T = (n + (K - 1) * warm + K - 1) / K;
  std::size_t start[K];
  double lane[K];
  double seam[K];
  for (std::size_t k = 0; k < K; ++k) {
    start[k] = k == 0 ? 0 : k * (T - warm);
    lane[k] = k == 0 ? v : x[start[k]];
  }
  const std::size_t last = n - start[K - 1];  // the last lane's rows, at most T
  for (std::size_t t = 0; t < warm; ++t) {
    lane[0] = step(lane[0], x[t]);
    out[t] = lane[0];
    for (std::size_t k = 1; k < K; ++k) lane[k] = step(lane[k], x[start[k] + t]);
  }
  for (std::size_t k = 0; k < K; ++k) seam[k] = lane[k];
  for (std::size_t t = warm; t < last; ++t) {
    for (std::size_t k = 0; k < K; ++k) {
      lane[k] = step(lane[k], x[start[k] + t]);
      out[start[k] + t] = lane[k];
    }
  }
  for (std::size_t t = last; t < T; ++t) {
    for (std::size_t k = 0; k + 1 < K; ++k) {
      lane[k] = step(lane[k], x[start[k] + t]);
      out[start[k] + t] = lane[k];
    }
  }
  // Seams in order: lane k's own rows hold only when its settled state is lane k - 1's last.
  double prev = lane[0];
  for (std::size_t k = 1; k < K; ++k) {
    const std::size_t own = start[k] + warm;
    const std::size_t end = k + 1 < K ? start[k] + T : n;
    if (std::bit_cast<std::uint64_t>(seam[k]) != std::bit_cast<std::uint64_t>(prev)) {
      prev = serial(prev, own, end);
    } else {
      prev = lane[k];
    }
  }
  return prev;
}

// Rows a converging run of a step with smoothing factor `keep` (the share of the old state that
// a row keeps) lets a guessed state settle: enough for a start off by a factor of up to 2^6 to
// fall below one unit in the last place (keep^warm < 2^-60).
inline std::size_t settle_rows(double keep) {
  if (!(keep > 0.0) || !(keep < 1.0)) return 0;
  return static_cast<std::size_t>(std::ceil(60.0 * std::log(2.0) / -std::log(keep)));
}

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

  // push(x[i]) for every i in [0, n), each result (or NaN) written to out[i]; once seeded the
  // average runs as a converging run (x and out must not overlap).
  void run(const double* x, std::size_t n, double* out) {
    std::size_t i = 0;
    for (; i < n && !ready(); ++i) {
      const std::optional<double> v = push(x[i]);
      out[i] = v ? *v : std::numeric_limits<double>::quiet_NaN();
    }
    const double a = alpha_;
    const double b = beta_;
    value_ = run_converging(value_, x + i, n - i, out + i, settle_rows(b),
                            [a, b](double v, double xi) { return std::fma(a, xi, b * v); });
  }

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

  // Once seeded: out[i] = the average after pushing x[i] (x and out must not overlap).
  void run_ready(const double* x, std::size_t n, double* out) {
    const double nm1 = nm1_;
    const double inv = inv_n_;
    value_ = run_converging(value_, x, n, out, settle_rows(nm1 * inv),
                            [nm1, inv](double v, double xi) { return std::fma(v, nm1, xi) * inv; });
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
