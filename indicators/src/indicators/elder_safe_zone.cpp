// ElderSafeZone: a stop k times the average penetration away from the bar. Down penetrations
// max(l1 - l, 0) and up penetrations max(h - h1, 0) fill two windows of n with running sums; a
// side's average counts only its strictly positive entries (0 when there are none).
#include <algorithm>
#include <array>

#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class PenetrationWindow {
 public:
  explicit PenetrationWindow(std::size_t n) : window_(n) {}

  void push(double x) {
    if (auto old = window_.push(x)) {
      sum_ -= *old;
      if (*old > 0.0) --positive_;
    }
    sum_ += x;
    if (x > 0.0) ++positive_;
    // With no positive entry left the exact sum is 0; dropping the rounding residue here keeps
    // it from carrying into later averages.
    if (positive_ == 0) sum_ = 0.0;
  }

  bool full() const { return window_.full(); }
  double average() const { return positive_ == 0 ? 0.0 : sum_ / static_cast<double>(positive_); }

 private:
  Window<double> window_;
  double sum_ = 0.0;
  std::size_t positive_ = 0;
};

class ElderSafeZone final : public BarSeries<ElderSafeZone> {
 public:
  ElderSafeZone(std::size_t n, double k) : n_(n), down_(n), up_(n), k_(k) {}

  std::optional<double> step(const Candle& bar) {
    const bool first = !seen_;
    const double h1 = prev_high_;
    const double l1 = prev_low_;
    seen_ = true;
    prev_high_ = bar.high;
    prev_low_ = bar.low;
    if (first) return std::nullopt;
    down_.push(std::max(l1 - bar.low, 0.0));
    up_.push(std::max(bar.high - h1, 0.0));
    if (!down_.full()) return std::nullopt;
    const double long_cand = bar.low - k_ * down_.average();
    const double short_cand = bar.high + k_ * up_.average();
    if (dir_ == 0) {
      dir_ = 1;
      stop_ = long_cand;
    } else if (dir_ > 0) {
      stop_ = std::max(stop_, long_cand);
      if (bar.close < stop_) {
        dir_ = -1;
        stop_ = short_cand;
      }
    } else {
      stop_ = std::min(stop_, short_cand);
      if (bar.close > stop_) {
        dir_ = 1;
        stop_ = long_cand;
      }
    }
    outs_[0].value = stop_;
    outs_[1].value = static_cast<double>(dir_);
    return stop_;
  }

  std::size_t warmup() const override { return n_ + 1; }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  std::size_t n_;
  PenetrationWindow down_;
  PenetrationWindow up_;
  double k_;
  bool seen_ = false;
  double prev_high_ = 0.0;
  double prev_low_ = 0.0;
  int dir_ = 0;  // 0 until the first value
  double stop_ = 0.0;
  std::array<Output, 2> outs_{{{"value", 0.0}, {"direction", 0.0}}};
};

}  // namespace

Built make_elder_safe_zone(Count period, Real multiplier) {
  QUORVA_CHECK(check_period(period));
  QUORVA_CHECK(check_multiplier(multiplier));
  return make<ElderSafeZone>(period, multiplier);
}

}  // namespace quorva::indicators
