// SpreadAr1Coefficient: the slope of s_{i+1} on s_i over the n - 1 consecutive pairs of the last
// n = `period` spreads s = y - x, (sum (s_i - m1)(s_{i+1} - m2) / (n - 1)) / w with
// w = sum (s_i - m1)^2 / (n - 1); 0 when w is 0. Recomputed from the window in two passes.
#include <algorithm>

#include "core/pair_series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class SpreadAr1Coefficient final : public PairSeries<SpreadAr1Coefficient> {
 public:
  explicit SpreadAr1Coefficient(std::size_t period) : window_(period) {}

  std::optional<double> step(double y, double x) {
    window_.push(y - x);
    if (!window_.full()) return std::nullopt;
    const std::size_t n = window_.size();
    const double k = static_cast<double>(n - 1);
    double s1 = 0.0, s2 = 0.0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
      s1 += window_[i];
      s2 += window_[i + 1];
    }
    const double m1 = s1 / k, m2 = s2 / k;
    double sxx = 0.0, sxy = 0.0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
      const double a = window_[i] - m1;
      sxx += a * a;
      sxy += a * (window_[i + 1] - m2);
    }
    const double w = std::max(sxx / k, 0.0);
    if (w <= 0.0) return 0.0;
    return (sxy / k) / w;
  }
  std::size_t warmup() const override { return window_.capacity(); }

 private:
  Window<double> window_;
};

}  // namespace

Built make_spread_ar1_coefficient(Count period) {
  QUORVA_CHECK(check_period(period));
  if (period < 3) {
    return Err{IndicatorError::invalid_period("AR(1) spread coefficient needs period >= 3")};
  }
  return make<SpreadAr1Coefficient>(period);
}

}  // namespace quorva::indicators
