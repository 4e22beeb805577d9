// Running mean and variance over a window, kept as sums of deviations from a shift K. The shift
// is re-centred on the window mean every `period` updates, and the sums recomputed exactly, so
// that neither cancellation nor drift builds up.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/column_checks.hpp"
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
  // Updates since the last re-centring.
  std::size_t since() const { return since_; }
  // The state a batch run reached, `since` updates after the re-centring that set `shift`.
  void resume(double shift, double s1, double s2, std::size_t since) {
    k_ = shift;
    k_set_ = true;
    s1_ = s1;
    s2_ = s2;
    since_ = since;
  }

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

  // push(x[i]) for every i in [0, n) of finite values, exactly as one push at a time; each row
  // after which the window is full gets var[i] = variance() and, unless `mean` is null,
  // mean[i] = mean(). Returns the first such row (n when there is none).
  //
  // The sums are re-centred from the window alone every `period` updates, so the stretch of
  // updates after each re-centring depends on nothing before its window: once a whole window
  // lies in the column, the stretches run four at a time on independent chains, each with the
  // same operations in the same order as the serial path. The divisions run afterwards in a
  // vectorisable pass.
  std::size_t run(const double* x, std::size_t n, double* mean, double* var) {
    const std::size_t p = window_.capacity();
    std::size_t i = 0;
    std::size_t first = full() ? 0 : n;
    auto serial = [&](std::size_t to) {
      for (; i < to; ++i) {
        push(x[i]);
        if (!full()) continue;
        if (first == n) first = i;
        if (mean) mean[i] = this->mean();
        var[i] = variance();
      }
    };
    while (i < n && !full()) serial(i + 1);
    // The first re-centring at or after row i, and the next one, from which every stretch's
    // window lies in the column.
    const std::size_t r1 = i + (p - 1 - moments_.since()) + p;
    if (p < 2 || p > kMaxLanePeriod || r1 >= n) {
      serial(n);
      return first;
    }
    serial(r1);
    // Rows whose window holds one value throughout need the run of equal values; a column
    // without two equal neighbours has none (and a run of 1 at its end).
    const bool repeats = any_equal_neighbours(x + r1 - p + 1, n - (r1 - p + 1));
    const double dn = static_cast<double>(p);
    double s1[kLanes * kMaxLanePeriod];
    double s2[kLanes * kMaxLanePeriod];
    double ks[kLanes * kMaxLanePeriod];
    std::uint8_t same[kLanes * kMaxLanePeriod];
    std::size_t equal_run = run_;
    double k = 0.0;
    double last1 = 0.0;
    double last2 = 0.0;
    std::size_t start = r1;
    while (start < n) {
      const std::size_t lanes = n - start >= kLanes * p ? kLanes : 1;
      const std::size_t len = lanes == kLanes ? kLanes * p : std::min(p, n - start);
      if (lanes == kLanes) {
        stretches<kLanes>(x, start, p, p, dn, s1, s2, ks);
      } else {
        stretches<1>(x, start, p, len, dn, s1, s2, ks);
      }
      if (repeats) {
        for (std::size_t t = 0; t < len; ++t) {
          const std::size_t r = start + t;
          equal_run = x[r] == x[r - 1] ? equal_run + 1 : 1;
          same[t] = equal_run >= p;
        }
      }
      for (std::size_t t = 0; t < len; ++t) {
        const double m = s1[t] / dn;
        var[start + t] = std::max(s2[t] / dn - m * m, 0.0);
        if (mean) mean[start + t] = ks[t] + m;
      }
      if (repeats) {
        for (std::size_t t = 0; t < len; ++t) {
          if (!same[t]) continue;
          var[start + t] = 0.0;
          if (mean) mean[start + t] = x[start + t];
        }
      }
      k = ks[len - 1];
      last1 = s1[len - 1];
      last2 = s2[len - 1];
      start += len;
    }
    // The last stretch began at a re-centring; the window takes the last p values.
    moments_.resume(k, last1, last2, (n - 1 - r1) % p);
    for (std::size_t j = n - p; j < n; ++j) window_.push(x[j]);
    run_ = repeats ? equal_run : 1;
    return first;
  }

 private:
  static constexpr std::size_t kLanes = 4;
  static constexpr std::size_t kMaxLanePeriod = 64;

  // L stretches of `len` rows side by side, the l-th from row start + l * p: the re-centring of
  // its window (the sum in window order, its mean as the shift, then the shifted sums), then an
  // update per row. Writes each row's sums and shift at its offset from `start`.
  template <std::size_t L>
  static void stretches(const double* x, std::size_t start, std::size_t p, std::size_t len,
                        double dn, double* s1o, double* s2o, double* ko) {
    double sum[L];
    double k[L];
    double s1[L];
    double s2[L];
    for (std::size_t l = 0; l < L; ++l) sum[l] = 0.0;
    for (std::size_t t = 0; t < p; ++t) {
      for (std::size_t l = 0; l < L; ++l) sum[l] += x[start + l * p + 1 - p + t];
    }
    for (std::size_t l = 0; l < L; ++l) {
      k[l] = sum[l] / dn;
      s1[l] = 0.0;
      s2[l] = 0.0;
    }
    for (std::size_t t = 0; t < p; ++t) {
      for (std::size_t l = 0; l < L; ++l) {
        const double d = x[start + l * p + 1 - p + t] - k[l];
        s1[l] += d;
        s2[l] += d * d;
      }
    }
    for (std::size_t l = 0; l < L; ++l) {
      s1o[l * p] = s1[l];
      s2o[l * p] = s2[l];
      ko[l * p] = k[l];
    }
    for (std::size_t t = 1; t < len; ++t) {
      for (std::size_t l = 0; l < L; ++l) {
        const std::size_t r = start + l * p + t;
        const double dold = x[r - p] - k[l];
        s1[l] -= dold;
        s2[l] -= dold * dold;
        const double d = x[r] - k[l];
        s1[l] += d;
        s2[l] += d * d;
        s1o[l * p + t] = s1[l];
        s2o[l * p + t] = s2[l];
        ko[l * p + t] = k[l];
      }
    }
  }

  Window<double> window_;
  ShiftedMoments moments_;
  std::size_t run_ = 0;
};

}  // namespace quorva::indicators
