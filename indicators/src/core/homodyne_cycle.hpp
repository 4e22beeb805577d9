// The Hilbert-transform cycle-period estimator with a homodyne discriminator, shared by the MESA
// adaptive averages and the other cycle members (each member holds its own copy).
//
// On every finite close: once 7 closes are held, smooth = (4 P0 + 3 P1 + 2 P2 + P3) / 10 and the
// detrender D = (0.0962 smooth + 0.5769 P2 - 0.5769 P4 - 0.0962 P6) adj, with
// adj = 0.075 clamp(period, 6, 50) + 0.54 from the period before the step. Once 7 detrender values
// are held, I1 = D3 and Q1 = H(detrenders) adj; once 7 of each are held, the phasor is advanced
// (jI, jQ, I2, Q2, Re, Im) and the period re-estimated as 2 pi / atan2(Im, Re), limited to
// [0.67, 1.5] times the old period and to [6, 50], and smoothed 0.8 / 0.2.
// H(W) = 0.0962 W0 + 0.5769 W2 - 0.5769 W4 - 0.0962 W6, W0 the newest.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/window.hpp"

namespace quorva::indicators {

class HomodyneCycle {
 public:
  static constexpr double kEps = 2.220446049250313e-16;
  static constexpr double kTwoPi = 6.283185307179586;
  static constexpr double kRadToDeg = 57.29577951308232;

  // How far a step got.
  enum class Stage { Filling, Smoothed, Detrended, Full };

  HomodyneCycle() : prices_(7), detrender_(7), inphase_(7), quadrature_(7) {}

  // Feeds one finite close. `Full` means the period was re-estimated this step.
  Stage push(double x) {
    prices_.push(x);
    if (!prices_.full()) return Stage::Filling;
    smooth_ = smooth_of(prices_);
    const double adj = 0.075 * std::clamp(period_, 6.0, 50.0) + 0.54;
    detrender_.push(detrend(smooth_, prices_, adj));
    if (!detrender_.full()) return Stage::Smoothed;
    i1_ = detrender_.back(3);
    q1_ = hilbert(detrender_) * adj;
    quadrature_.push(q1_);
    inphase_.push(i1_);
    if (!inphase_.full() || !quadrature_.full()) return Stage::Detrended;

    const double ji = hilbert(inphase_) * adj;
    const double jq = hilbert(quadrature_) * adj;
    const double i2_old = i2_;
    const double q2_old = q2_;
    i2_ = 0.2 * (i1_ - jq) + 0.8 * i2_old;
    q2_ = 0.2 * (q1_ + ji) + 0.8 * q2_old;
    re_ = 0.2 * (i2_ * i2_old + q2_ * q2_old) + 0.8 * re_;
    im_ = 0.2 * (i2_ * q2_old - i2_old * q2_) + 0.8 * im_;
    double p = period_;
    if (std::fabs(re_) > kEps && std::fabs(im_) > kEps) p = kTwoPi / std::atan2(im_, re_);
    p = std::min(p, 1.5 * period_);
    p = std::max(p, 0.67 * period_);
    p = std::clamp(p, 6.0, 50.0);
    period_ = 0.8 * period_ + 0.2 * p;
    return Stage::Full;
  }

  const Window<double>& prices() const { return prices_; }
  double smooth() const { return smooth_; }
  double i1() const { return i1_; }
  double q1() const { return q1_; }
  double period() const { return period_; }

  // (4 P0 + 3 P1 + 2 P2 + P3) / 10 over a window of at least 4 closes, P0 the newest.
  static double smooth_of(const Window<double>& w) {
    return (4.0 * w.back(0) + 3.0 * w.back(1) + 2.0 * w.back(2) + w.back(3)) / 10.0;
  }
  // The detrender of a full price window: the Hilbert filter with lag 0 taken from `smooth`.
  static double detrend(double smooth, const Window<double>& w, double adj) {
    return (0.0962 * smooth + 0.5769 * w.back(2) - 0.5769 * w.back(4) - 0.0962 * w.back(6)) * adj;
  }
  static double hilbert(const Window<double>& w) {
    return 0.0962 * w.back(0) + 0.5769 * w.back(2) - 0.5769 * w.back(4) - 0.0962 * w.back(6);
  }

 private:
  Window<double> prices_;
  Window<double> detrender_;
  Window<double> inphase_;
  Window<double> quadrature_;
  double smooth_ = 0.0;
  double i1_ = 0.0;
  double q1_ = 0.0;
  double i2_ = 0.0;
  double q2_ = 0.0;
  double re_ = 0.0;
  double im_ = 0.0;
  double period_ = 0.0;
};

// The dominant-cycle phase in degrees from a window of smoothed prices (newest last) and the
// smooth period SP: a one-cycle DFT over the newest n = int(SP + 0.5) smoothed prices (n = 1 when
// that is 0, and at most the window length), phase = atan(Real / Imag) in degrees + 90 when
// |Imag| > 0.001 (else 180 for Real >= 0, 0 for Real < 0), then + 360 / SP, + 180 when Imag < 0,
// and - 360 when above 315.
inline std::size_t dc_length(const Window<double>& smooth, double sp) {
  std::size_t n = static_cast<std::size_t>(sp + 0.5);
  if (n == 0) return 1;
  return std::min(n, smooth.size());
}

inline double dc_phase(const Window<double>& smooth, double sp) {
  const std::size_t n = dc_length(smooth, sp);
  const double dn = static_cast<double>(n);
  double re = 0.0;
  double im = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double a = HomodyneCycle::kTwoPi * static_cast<double>(i) / dn;
    re += smooth.back(i) * std::sin(a);
    im += smooth.back(i) * std::cos(a);
  }
  double phase;
  if (std::fabs(im) > 0.001) {
    phase = std::atan(re / im) * HomodyneCycle::kRadToDeg + 90.0;
  } else {
    phase = re >= 0.0 ? 180.0 : 0.0;
  }
  phase = phase + 360.0 / sp;
  if (im < 0.0) phase = phase + 180.0;
  if (phase > 315.0) phase = phase - 360.0;
  return phase;
}

}  // namespace quorva::indicators
