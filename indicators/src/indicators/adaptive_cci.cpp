// AdaptiveCci: a commodity channel ratio of the typical price whose mean and mean deviation
// follow an adaptive exponential average instead of a plain window.
//
// The first `period` typical prices seed the mean (their average) and the mean deviation (the
// average of |tp - mean|). On every later bar the efficiency ratio
// ER = |tp - tp `period` bars back| / (sum of the last `period` |changes| of tp), clamped to
// [0, 1], sets sc = (ER x 0.6021505376344085 + 0.06451612903225806)^2, or
// 0.004162330905306971 when the changes sum to 0; then
//   mean = sc x (tp - mean) + mean,  md = sc x (|tp - mean| - md) + md,
// and the value is (tp - mean) / (md x 0.015), or 0 when md is 0. First value at bar period + 1.
#include <algorithm>
#include <cmath>

#include "core/cci_state.hpp"
#include "core/series.hpp"
#include "core/window.hpp"
#include "core/window_sums.hpp"

namespace quorva::indicators {

namespace {

class AdaptiveCci final : public BarSeries<AdaptiveCci> {
 public:
  explicit AdaptiveCci(std::size_t period) : tps_(period + 1), changes_(period), period_(period) {}

  std::optional<double> step(const Candle& bar) {
    const double tp = typical_price(bar);
    if (!tps_.empty()) changes_.push({std::fabs(tp - tps_.newest())});
    tps_.push(tp);
    if (!seeded_) {
      if (tps_.size() < period_) return std::nullopt;
      double sum = 0.0;
      tps_.for_each([&](double v) { sum += v; });
      mean_ = sum / static_cast<double>(period_);
      double dev = 0.0;
      tps_.for_each([&](double v) { dev += std::fabs(v - mean_); });
      md_ = dev / static_cast<double>(period_);
      seeded_ = true;
      return std::nullopt;
    }
    const double v = changes_.sum();
    double sc = kSlowest;
    if (v != 0.0) {
      const double er = std::clamp(std::fabs(tp - tps_.oldest()) / v, 0.0, 1.0);
      const double a = er * kSpan + kSlow;
      sc = a * a;
    }
    mean_ = sc * (tp - mean_) + mean_;
    md_ = sc * (std::fabs(tp - mean_) - md_) + md_;
    if (md_ == 0.0) return 0.0;
    return (tp - mean_) / (md_ * 0.015);
  }
  std::size_t warmup() const override { return period_ + 1; }

 private:
  static constexpr double kSpan = 0.6021505376344085;       // 2/3 - 2/31
  static constexpr double kSlow = 0.06451612903225806;      // 2/31
  static constexpr double kSlowest = 0.004162330905306971;  // (2/31)^2

  Window<double> tps_;
  WindowSums<1> changes_;
  std::size_t period_;
  bool seeded_ = false;
  double mean_ = 0.0;
  double md_ = 0.0;
};

}  // namespace

Built make_adaptive_cci(Count period) {
  QUORVA_CHECK(check_period(period));
  if (period < 2) return Err{IndicatorError::invalid_period("adaptive CCI needs period >= 2")};
  return make<AdaptiveCci>(period);
}

}  // namespace quorva::indicators
