// SpreadHurst: the Hurst exponent of the spread s = y - x over the last n = `period` steps from
// the growth of the mean squared k-step difference, D_k = sum (s_{i+k} - s_i)^2 / (n - k) for
// k = 1..floor(n / 4): half the least-squares slope of ln D_k on ln k (lags with D_k = 0 are
// left out), clamped to [0, 1]; 0.5 with fewer than two usable lags.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/pair_series.hpp"
#include "core/scratch.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class SpreadHurst final : public PairSeries<SpreadHurst> {
 public:
  explicit SpreadHurst(std::size_t period)
      : window_(period), u_(bounded_scratch(period / 4)), v_(bounded_scratch(period / 4)) {}

  std::optional<double> step(double y, double x) {
    window_.push(y - x);
    if (!window_.full()) return std::nullopt;
    const std::size_t n = window_.size();
    const std::size_t lags = n / 4;
    fit(u_, lags);
    fit(v_, lags);
    std::size_t pts = 0;
    for (std::size_t k = 1; k <= lags; ++k) {
      double sum = 0.0;
      for (std::size_t i = 0; i + k < n; ++i) {
        const double d = window_[i + k] - window_[i];
        sum += d * d;
      }
      const double dk = sum / static_cast<double>(n - k);
      if (dk > 0.0) {
        u_[pts] = std::log(static_cast<double>(k));
        v_[pts] = std::log(dk);
        ++pts;
      }
    }
    if (pts < 2) return 0.5;
    const double cnt = static_cast<double>(pts);
    double su = 0.0, sv = 0.0;
    for (std::size_t i = 0; i < pts; ++i) {
      su += u_[i];
      sv += v_[i];
    }
    const double mu = su / cnt, mv = sv / cnt;
    double suu = 0.0, suv = 0.0;
    for (std::size_t i = 0; i < pts; ++i) {
      const double du = u_[i] - mu;
      suu += du * du;
      suv += du * (v_[i] - mv);
    }
    return std::clamp(suv / suu / 2.0, 0.0, 1.0);
  }
  std::size_t warmup() const override { return window_.capacity(); }

 private:
  Window<double> window_;
  std::vector<double> u_;
  std::vector<double> v_;
};

}  // namespace

Built make_spread_hurst(Count period) {
  QUORVA_CHECK(check_period(period));
  if (period < 8) return Err{IndicatorError::invalid_period("spread Hurst needs period >= 8")};
  return make<SpreadHurst>(period);
}

}  // namespace quorva::indicators
