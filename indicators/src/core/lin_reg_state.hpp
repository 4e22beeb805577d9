// Least-squares line over the last n closes at positions 0..n-1 (0 = oldest), kept as running
// sums of y' = y - K, i*y' and y'^2 around a shift K. The shift is re-centred on the window mean
// every n updates and the sums recomputed exactly, so that neither cancellation nor drift builds
// up. Also the two-pass residual sum shared by the standard-error members.
#pragma once

#include <algorithm>
#include <cstddef>

#include <limits>

#include "core/window.hpp"
#include "quorva/indicators/evaluator.hpp"

namespace quorva::indicators {

class LinRegState {
 public:
  explicit LinRegState(std::size_t n)
      : window_(n),
        n_(n),
        dn_(static_cast<double>(n)),
        sx_(dn_ * (dn_ - 1.0) / 2.0),
        d_(dn_ * (2.0 * dn_ - 1.0) * dn_ * (dn_ - 1.0) / 6.0 - sx_ * sx_) {}

  void push(double x) {
    if (auto old = window_.push(x)) {
      const double o = *old - k_;
      s_iy_ = s_iy_ - s_y_ + o;  // every remaining position moves down by one
      s_y_ = s_y_ - o;
      s_yy_ = s_yy_ - o * o;
    }
    if (!k_set_) {
      k_ = x;
      k_set_ = true;
    }
    const double a = static_cast<double>(window_.size() - 1);
    const double y = x - k_;
    s_y_ += y;
    s_iy_ += a * y;
    s_yy_ += y * y;
    if (++since_ == n_) {
      recentre();
      since_ = 0;
    }
  }

  bool full() const { return window_.full(); }
  const Window<double>& window() const { return window_; }
  double n() const { return dn_; }

  double slope() const { return slope_of(s_y_, s_iy_); }
  double intercept(double m) const { return intercept_of(k_, s_y_, m); }
  // The same from given sums (y' = y - shift).
  double slope_of(double s_y, double s_iy) const { return (dn_ * s_iy - sx_ * s_y) / d_; }
  double intercept_of(double shift, double s_y, double m) const {
    return shift + (s_y - sx_ * m) / dn_;
  }

  // push(x[i]) for every i in [0, n) of finite values, exactly as one push at a time; each row
  // after which the window is full gets out[i] = value(shift, s_y, s_iy) of its sums. Returns
  // the first such row (n when there is none).
  //
  // The sums are re-centred from the window alone every n updates, so the stretch after each
  // re-centring depends on nothing before its window: once a whole window lies in the column,
  // the stretches run four at a time on independent chains, each with the serial path's
  // operations in the serial order, and `value` runs afterwards in a pass of its own.
  template <class Value>
  std::size_t run(const double* x, std::size_t n, double* out, Value value) {
    const std::size_t p = n_;
    std::size_t i = 0;
    std::size_t first = full() ? 0 : n;
    auto serial = [&](std::size_t to) {
      for (; i < to; ++i) {
        push(x[i]);
        if (!full()) continue;
        if (first == n) first = i;
        out[i] = value(k_, s_y_, s_iy_);
      }
    };
    while (i < n && !full()) serial(i + 1);
    // The first re-centring at or after row i, and the next one, from which every stretch's
    // window lies in the column.
    const std::size_t r1 = i + (p - 1 - since_) + p;
    if (p > kMaxLanePeriod || r1 >= n) {
      serial(n);
      return first;
    }
    serial(r1);
    double ks[kLanes * kMaxLanePeriod];
    double sy[kLanes * kMaxLanePeriod];
    double siy[kLanes * kMaxLanePeriod];
    std::size_t start = r1;
    while (start < n) {
      std::size_t len;
      if (n - start > kLanes * p) {  // the last stretch keeps its squares for the state
        len = kLanes * p;
        stretches<kLanes, false>(x, start, p, ks, sy, siy);
      } else {
        len = std::min(p, n - start);
        s_yy_ = stretches<1, true>(x, start, len, ks, sy, siy);
      }
      for (std::size_t t = 0; t < len; ++t) out[start + t] = value(ks[t], sy[t], siy[t]);
      k_ = ks[len - 1];
      s_y_ = sy[len - 1];
      s_iy_ = siy[len - 1];
      start += len;
    }
    since_ = (n - 1 - r1) % p;
    for (std::size_t j = n - p; j < n; ++j) window_.push(x[j]);
    return first;
  }

  // n*Sxy - Sx*Sy and n*Syy - Sy^2 over the window (for the correlation of the fit).
  double cov_term() const { return dn_ * s_iy_ - sx_ * s_y_; }
  double var_y_term() const { return dn_ * s_yy_ - s_y_ * s_y_; }
  double d() const { return d_; }

 private:
  static constexpr std::size_t kLanes = 4;
  static constexpr std::size_t kMaxLanePeriod = 64;

  // L stretches side by side, the l-th from row start + l * n_ for `len` rows (n_ when L > 1):
  // the re-centring of its window (the sum in window order, its mean as the shift, then the
  // shifted sums), then an update per row. Writes each row's shift and sums at its offset from
  // `start`; returns the last lane's sum of squares when `Squares`.
  template <std::size_t L, bool Squares>
  double stretches(const double* x, std::size_t start, std::size_t len, double* ko, double* syo,
                   double* siyo) const {
    const std::size_t p = n_;
    const double a = dn_ - 1.0;
    double sum[L];
    double k[L];
    double s_y[L];
    double s_iy[L];
    double s_yy = 0.0;
    for (std::size_t l = 0; l < L; ++l) sum[l] = 0.0;
    for (std::size_t t = 0; t < p; ++t) {
      for (std::size_t l = 0; l < L; ++l) sum[l] += x[start + l * p + 1 - p + t];
    }
    for (std::size_t l = 0; l < L; ++l) {
      k[l] = sum[l] / dn_;
      s_y[l] = 0.0;
      s_iy[l] = 0.0;
    }
    double pos = 0.0;
    for (std::size_t t = 0; t < p; ++t) {
      for (std::size_t l = 0; l < L; ++l) {
        const double y = x[start + l * p + 1 - p + t] - k[l];
        s_y[l] += y;
        s_iy[l] += pos * y;
        if constexpr (Squares) s_yy += y * y;
      }
      pos += 1.0;
    }
    for (std::size_t l = 0; l < L; ++l) {
      ko[l * p] = k[l];
      syo[l * p] = s_y[l];
      siyo[l * p] = s_iy[l];
    }
    for (std::size_t t = 1; t < len; ++t) {
      for (std::size_t l = 0; l < L; ++l) {
        const std::size_t r = start + l * p + t;
        const double o = x[r - p] - k[l];
        s_iy[l] = s_iy[l] - s_y[l] + o;
        s_y[l] = s_y[l] - o;
        if constexpr (Squares) s_yy = s_yy - o * o;
        const double y = x[r] - k[l];
        s_y[l] += y;
        s_iy[l] += a * y;
        if constexpr (Squares) s_yy += y * y;
        ko[l * p + t] = k[l];
        syo[l * p + t] = s_y[l];
        siyo[l * p + t] = s_iy[l];
      }
    }
    return s_yy;
  }

  void recentre() {
    double sum = 0.0;
    window_.for_each([&](double v) { sum += v; });
    k_ = sum / static_cast<double>(window_.size());
    s_y_ = s_iy_ = s_yy_ = 0.0;
    double i = 0.0;
    window_.for_each([&](double v) {
      const double y = v - k_;
      s_y_ += y;
      s_iy_ += i * y;
      s_yy_ += y * y;
      i += 1.0;
    });
  }

  Window<double> window_;
  std::size_t n_;
  double dn_;
  double sx_;  // n(n - 1)/2
  double d_;   // n * sum(i^2) - (sum i)^2
  std::size_t since_ = 0;
  bool k_set_ = false;
  double k_ = 0.0;
  double s_y_ = 0.0;
  double s_iy_ = 0.0;
  double s_yy_ = 0.0;
};

// A batch run of a fit over rows [from, to) of a finite close column: out = value(shift, s_y,
// s_iy) once the window is full, NaN before.
template <class Value>
void run_fit(LinRegState& fit, const ColumnBlock& b, std::size_t from, std::size_t to,
             Value value) {
  double* out = b.out + from;
  const std::size_t first = fit.run(b.close + from, to - from, out, value);
  for (std::size_t i = 0; i < first; ++i) out[i] = std::numeric_limits<double>::quiet_NaN();
}

// Sum of squared residuals of the least-squares line through a full window at positions
// 0..n-1, centred on (n - 1)/2. Two passes: the first takes the mean and the centred cross sum of
// the deviations from the oldest value (small numbers even far from zero, so nothing cancels),
// the second sums the squared residuals.
inline double residual_sum_squares(const Window<double>& w) {
  const std::size_t n = w.size();
  const double dn = static_cast<double>(n);
  const double c = (dn - 1.0) / 2.0;
  const double k = w.oldest();
  double sy = 0.0;
  double sty = 0.0;
  double stt = 0.0;
  double i = 0.0;
  w.for_each([&](double y) {
    const double t = i - c;
    sy += y - k;
    sty += t * (y - k);
    stt += t * t;
    i += 1.0;
  });
  const double mean = sy / dn;
  const double slope = stt > 0.0 ? sty / stt : 0.0;
  double ss = 0.0;
  i = 0.0;
  w.for_each([&](double y) {
    const double r = (y - k) - (mean + slope * (i - c));
    ss += r * r;
    i += 1.0;
  });
  return ss;
}

}  // namespace quorva::indicators
