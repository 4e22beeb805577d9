// Bivariate running moments over a window of `period` pairs (a, b): the two-variable form of
// ShiftedMoments. Sums of deviations from the shifts (Ka, Kb) are kept; the first pair ever
// appended sets the shifts, and every `period` pushes they move to the window means and the sums
// are recomputed exactly, so that neither cancellation nor drift builds up. Moments are
// population moments.
#pragma once

#include <algorithm>
#include <cstddef>

#include "core/window.hpp"

namespace quorva::indicators {

class PairMoments {
 public:
  struct Pair {
    double a;
    double b;
  };

  explicit PairMoments(std::size_t period) : window_(period), period_(period) {}

  void push(double a, double b) {
    if (window_.full()) remove(window_.oldest());
    window_.push({a, b});
    if (!k_set_) {
      ka_ = a;
      kb_ = b;
      k_set_ = true;
    }
    add({a, b});
    if (++since_ == period_) {
      recentre();
      since_ = 0;
    }
  }

  bool full() const { return window_.full(); }
  std::size_t size() const { return window_.size(); }
  const Window<Pair>& window() const { return window_; }

  double mean_a() const { return ka_ + sa_ / n(); }
  double mean_b() const { return kb_ + sb_ / n(); }
  double var_a() const { return std::max(saa_ / n() - (sa_ / n()) * (sa_ / n()), 0.0); }
  double var_b() const { return std::max(sbb_ / n() - (sb_ / n()) * (sb_ / n()), 0.0); }
  double cov() const { return sab_ / n() - (sa_ / n()) * (sb_ / n()); }

  // The raw shifted sums, for members that combine them in their own order.
  double sa() const { return sa_; }
  double sb() const { return sb_; }
  double saa() const { return saa_; }
  double sbb() const { return sbb_; }
  double sab() const { return sab_; }

 private:
  double n() const { return static_cast<double>(window_.size()); }

  void add(const Pair& p) {
    const double da = p.a - ka_;
    const double db = p.b - kb_;
    sa_ += da;
    sb_ += db;
    saa_ += da * da;
    sbb_ += db * db;
    sab_ += da * db;
  }

  void remove(const Pair& p) {
    const double da = p.a - ka_;
    const double db = p.b - kb_;
    sa_ -= da;
    sb_ -= db;
    saa_ -= da * da;
    sbb_ -= db * db;
    sab_ -= da * db;
  }

  void recentre() {
    sa_ = sb_ = saa_ = sbb_ = sab_ = 0.0;
    if (window_.empty()) {
      k_set_ = false;
      ka_ = kb_ = 0.0;
      return;
    }
    double suma = 0.0;
    double sumb = 0.0;
    window_.for_each([&](const Pair& p) {
      suma += p.a;
      sumb += p.b;
    });
    ka_ = suma / n();
    kb_ = sumb / n();
    k_set_ = true;
    window_.for_each([&](const Pair& p) { add(p); });
  }

  Window<Pair> window_;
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

}  // namespace quorva::indicators
