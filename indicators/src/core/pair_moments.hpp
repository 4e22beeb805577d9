// Bivariate running moments over a window of `period` pairs (a, b), kept as sums of deviations
// from a pair of shifts (Ka, Kb): Sa, Sb, Saa, Sbb and Sab. The first pair ever appended sets the
// shifts; every `period` pushes the shifts move to the window means and the five sums are
// recomputed exactly, so that neither cancellation nor drift builds up. Moments are population
// moments over the pairs currently held.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "core/window.hpp"

namespace quorva::indicators {

class PairMoments {
 public:
  explicit PairMoments(std::size_t period) : window_(period), period_(period) {}

  void push(double a, double b) {
    if (auto old = window_.push({a, b})) {
      const double da = old->first - ka_;
      const double db = old->second - kb_;
      sa_ -= da;
      sb_ -= db;
      saa_ -= da * da;
      sbb_ -= db * db;
      sab_ -= da * db;
    }
    if (!k_set_) {
      ka_ = a;
      kb_ = b;
      k_set_ = true;
    }
    const double da = a - ka_;
    const double db = b - kb_;
    sa_ += da;
    sb_ += db;
    saa_ += da * da;
    sbb_ += db * db;
    sab_ += da * db;
    if (++since_ == period_) {
      recentre();
      since_ = 0;
    }
  }

  bool full() const { return window_.full(); }
  std::size_t size() const { return window_.size(); }
  const Window<std::pair<double, double>>& window() const { return window_; }

  double mean_a() const { return ka_ + sa_ / n(); }
  double mean_b() const { return kb_ + sb_ / n(); }
  double var_a() const {
    const double m = sa_ / n();
    return std::max(saa_ / n() - m * m, 0.0);
  }
  double var_b() const {
    const double m = sb_ / n();
    return std::max(sbb_ / n() - m * m, 0.0);
  }
  double cov() const { return sab_ / n() - (sa_ / n()) * (sb_ / n()); }

  // The raw shifted sums, for members that combine them in their own order.
  double sa() const { return sa_; }
  double sb() const { return sb_; }

 private:
  double n() const { return static_cast<double>(window_.size()); }

  void recentre() {
    sa_ = sb_ = saa_ = sbb_ = sab_ = 0.0;
    if (window_.empty()) {
      k_set_ = false;
      ka_ = kb_ = 0.0;
      return;
    }
    double suma = 0.0;
    double sumb = 0.0;
    window_.for_each([&](const std::pair<double, double>& p) {
      suma += p.first;
      sumb += p.second;
    });
    ka_ = suma / n();
    kb_ = sumb / n();
    k_set_ = true;
    window_.for_each([&](const std::pair<double, double>& p) {
      const double da = p.first - ka_;
      const double db = p.second - kb_;
      sa_ += da;
      sb_ += db;
      saa_ += da * da;
      sbb_ += db * db;
      sab_ += da * db;
    });
  }

  Window<std::pair<double, double>> window_;
  std::size_t period_;
  std::size_t since_ = 0;
  bool k_set_ = false;
  double ka_ = 0.0;
  double kb_ = 0.0;
  double sa_ = 0.0;
  double sb_ = 0.0;
  double saa_ = 0.0;
  double sbb_ = 0.0;
  double sab_ = 0.0;
};

// cov / sqrt(var_a * var_b) clamped to [-1, 1]; 0 when the product of the variances is 0.
inline double clamped_correlation(double cov, double var_a, double var_b) {
  const double prod = var_a * var_b;
  if (prod == 0.0) return 0.0;
  return std::clamp(cov / std::sqrt(prod), -1.0, 1.0);
}

}  // namespace quorva::indicators
