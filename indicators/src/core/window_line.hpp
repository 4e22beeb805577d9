// Least-squares line through a window of n values y0 (oldest) ... y(n-1) at x = 0 ... n - 1.
// The values are centred on their mean m before the sums are taken, so the fit does not lose
// digits to a large price level; Sx and Sxx are fixed at construction.
#pragma once

#include <cstddef>

#include "core/window.hpp"

namespace quorva::indicators {

class WindowLine {
 public:
  explicit WindowLine(std::size_t n)
      : n_(static_cast<double>(n)),
        sx_(static_cast<double>(n) * (static_cast<double>(n) - 1.0) / 2.0),
        sxx_((static_cast<double>(n) - 1.0) * static_cast<double>(n) *
             (2.0 * static_cast<double>(n) - 1.0) / 6.0) {}

  // Fits y = v - offset over the full window w.
  void fit(const Window<double>& w, double offset = 0.0) {
    double sum = 0.0;
    w.for_each([&](double v) { sum += v - offset; });
    m_ = sum / n_;
    double sy = 0.0;
    double sxy = 0.0;
    double x = 0.0;
    w.for_each([&](double v) {
      const double d = (v - offset) - m_;
      sy += d;
      sxy += x * d;
      x += 1.0;
    });
    b_ = (n_ * sxy - sx_ * sy) / (n_ * sxx_ - sx_ * sx_);
    a_ = (sy - sx_ * b_) / n_;
  }

  double slope() const { return b_; }
  // The line's value at the newest point.
  double last() const { return (n_ - 1.0) * b_ + m_ + a_; }

  // Sum of squared residuals r = (y - m) - (x * b + a) of the last fit.
  double residual_ss(const Window<double>& w, double offset = 0.0) const {
    double ss = 0.0;
    double x = 0.0;
    w.for_each([&](double v) {
      const double r = ((v - offset) - m_) - (x * b_ + a_);
      ss += r * r;
      x += 1.0;
    });
    return ss;
  }

 private:
  double n_;
  double sx_;
  double sxx_;
  double m_ = 0.0;
  double b_ = 0.0;
  double a_ = 0.0;
};

}  // namespace quorva::indicators
