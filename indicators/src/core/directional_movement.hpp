// Wilder's directional movement as a reusable state. The first bar only sets the previous bar;
// each later bar gives +DM, -DM and the true range, summed Wilder's way: the first `period`
// values are added, afterwards S = S - S/n + v. +DI and -DI are 100 x S(DM) / S(TR) (0 when
// S(TR) is 0); DX is 100 x |+DI - -DI| / (+DI + -DI) (0 when both are 0).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "quorva/indicators/records.hpp"

namespace quorva::indicators {

class DirectionalMovement {
 public:
  explicit DirectionalMovement(std::size_t period)
      : period_(period), n_(static_cast<double>(period)) {}

  // Returns true once the sums hold `period` values (from bar period + 1 on).
  bool push(const Candle& bar) {
    if (!has_prev_) {
      remember(bar);
      has_prev_ = true;
      return false;
    }
    const double up = bar.high - prev_high_;
    const double down = prev_low_ - bar.low;
    const double plus = (up > down && up > 0.0) ? up : 0.0;
    const double minus = (down > up && down > 0.0) ? down : 0.0;
    const double tr = std::max(
        {bar.high - bar.low, std::fabs(bar.high - prev_close_), std::fabs(bar.low - prev_close_)});
    remember(bar);
    if (count_ < period_) {
      plus_ += plus;
      minus_ += minus;
      tr_ += tr;
      ++count_;
    } else {
      plus_ = plus_ - plus_ / n_ + plus;
      minus_ = minus_ - minus_ / n_ + minus;
      tr_ = tr_ - tr_ / n_ + tr;
    }
    return count_ == period_;
  }

  double plus_dm() const { return plus_; }
  double minus_dm() const { return minus_; }
  double plus_di() const { return tr_ == 0.0 ? 0.0 : 100.0 * plus_ / tr_; }
  double minus_di() const { return tr_ == 0.0 ? 0.0 : 100.0 * minus_ / tr_; }
  double dx() const {
    const double p = plus_di();
    const double m = minus_di();
    const double total = p + m;
    return total == 0.0 ? 0.0 : 100.0 * std::fabs(p - m) / total;
  }

 private:
  void remember(const Candle& bar) {
    prev_high_ = bar.high;
    prev_low_ = bar.low;
    prev_close_ = bar.close;
  }

  std::size_t period_;
  double n_;
  bool has_prev_ = false;
  double prev_high_ = 0.0;
  double prev_low_ = 0.0;
  double prev_close_ = 0.0;
  std::size_t count_ = 0;
  double plus_ = 0.0;
  double minus_ = 0.0;
  double tr_ = 0.0;
};

}  // namespace quorva::indicators
