// Least-squares line over the last n closes at positions 0..n-1 (0 = oldest), kept as running
// sums of y' = y - K, i*y' and y'^2 around a shift K. The shift is re-centred on the window mean
// every n updates and the sums recomputed exactly, so that neither cancellation nor drift builds
// up. Also the two-pass residual sum shared by the standard-error members.
#pragma once

#include <cstddef>

#include "core/window.hpp"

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

  double slope() const { return (dn_ * s_iy_ - sx_ * s_y_) / d_; }
  double intercept(double m) const { return k_ + (s_y_ - sx_ * m) / dn_; }

  // n*Sxy - Sx*Sy and n*Syy - Sy^2 over the window (for the correlation of the fit).
  double cov_term() const { return dn_ * s_iy_ - sx_ * s_y_; }
  double var_y_term() const { return dn_ * s_yy_ - s_y_ * s_y_; }
  double d() const { return d_; }

 private:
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
