// A window of per-period returns with the running parts the win/loss ratios need: the sum of all
// values, and, around a threshold t (0 for plain gains and losses), the sum of r - t over values
// above t with their count and the sum of t - r over values below t with their count. The sums
// are re-summed exactly every 16 x period updates, and a part whose count drops to zero is reset
// to exactly 0, so that no rounding residue outlives the values it came from.
#pragma once

#include <cstddef>

#include "core/window.hpp"

namespace quorva::indicators {

class ReturnWindow {
 public:
  explicit ReturnWindow(std::size_t period, double threshold = 0.0)
      : window_(period), period_(period), t_(threshold) {}

  void push(double r) {
    if (auto old = window_.push(r)) remove(*old);
    add(r);
    if (++since_resum_ == 16 * period_) {
      resum();
      since_resum_ = 0;
    }
  }

  bool full() const { return window_.full(); }
  std::size_t size() const { return window_.size(); }
  const Window<double>& window() const { return window_; }

  double sum() const { return sum_; }
  // Sum of r - t over r > t, and its count.
  double gains() const { return gains_; }
  std::size_t gain_count() const { return n_gain_; }
  // Sum of t - r over r < t, and its count.
  double losses() const { return losses_; }
  std::size_t loss_count() const { return n_loss_; }

 private:
  void add(double r) {
    sum_ += r;
    if (r > t_) {
      gains_ += r - t_;
      ++n_gain_;
    } else if (r < t_) {
      losses_ += t_ - r;
      ++n_loss_;
    }
  }

  void remove(double r) {
    sum_ -= r;
    if (r > t_) {
      gains_ -= r - t_;
      if (--n_gain_ == 0) gains_ = 0.0;
    } else if (r < t_) {
      losses_ -= t_ - r;
      if (--n_loss_ == 0) losses_ = 0.0;
    }
  }

  void resum() {
    sum_ = gains_ = losses_ = 0.0;
    n_gain_ = n_loss_ = 0;
    window_.for_each([this](double r) { add(r); });
  }

  Window<double> window_;
  std::size_t period_;
  double t_;
  std::size_t since_resum_ = 0;
  double sum_ = 0.0;
  double gains_ = 0.0;
  double losses_ = 0.0;
  std::size_t n_gain_ = 0;
  std::size_t n_loss_ = 0;
};

}  // namespace quorva::indicators
