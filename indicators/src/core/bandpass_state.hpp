// The two-pole band-pass filter centred on period n with a relative bandwidth, as a reusable
// state.
//
// beta = cos(2 pi / n); gamma = 1 / cos(4 pi bandwidth / n); alpha = gamma - sqrt(gamma^2 - 1).
// Recursion: bp = (1 - alpha)/2 (x - x2) + beta (1 + alpha) bp1 - alpha bp2, with the input two
// steps back x2 and the two previous outputs. Start-up: 0 until two previous inputs exist.
#pragma once

#include <cmath>
#include <cstddef>
#include <numbers>

namespace quorva::indicators {

class BandpassState {
 public:
  BandpassState(std::size_t n, double bandwidth) {
    const double dn = static_cast<double>(n);
    const double beta = std::cos(2.0 * std::numbers::pi / dn);
    const double gamma = 1.0 / std::cos(4.0 * std::numbers::pi * bandwidth / dn);
    alpha_ = gamma - std::sqrt(gamma * gamma - 1.0);
    k_in_ = (1.0 - alpha_) / 2.0;
    k_bp1_ = beta * (1.0 + alpha_);
  }

  double step(double x) {
    const double bp = seen_ >= 2 ? k_in_ * (x - x2_) + k_bp1_ * bp1_ - alpha_ * bp2_ : 0.0;
    x2_ = x1_;
    x1_ = x;
    bp2_ = bp1_;
    bp1_ = bp;
    if (seen_ < 2) ++seen_;
    return bp;
  }

  // The previous two outputs (valid once two inputs were seen).
  double bp1() const { return bp1_; }
  double bp2() const { return bp2_; }

 private:
  double alpha_ = 0.0;
  double k_in_ = 0.0;
  double k_bp1_ = 0.0;
  int seen_ = 0;  // inputs seen, capped at 2
  double x1_ = 0.0;
  double x2_ = 0.0;
  double bp1_ = 0.0;
  double bp2_ = 0.0;
};

}  // namespace quorva::indicators
