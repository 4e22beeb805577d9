// Cointegration: the Engle-Granger two-step test over the last `period` closes. The hedge ratio
// regresses y on x (beta = cov / var(x), intercept = mean(y) - beta mean(x); beta 0 and intercept
// mean(y) when x does not move); the residual spreads e_i of the window then go through an
// augmented Dickey-Fuller regression without constant, de_i on (e_{i-1}, de_{i-1}, .., de_{i-k}),
// solved by normal equations. "adf_stat" is gamma / se(gamma), 0 when the design is singular or
// the residual variance is not positive. The value is the hedge ratio.
#include <array>
#include <cmath>
#include <vector>

#include "core/least_squares.hpp"
#include "core/pair_moments.hpp"
#include "core/pair_series.hpp"
#include "core/scratch.hpp"

namespace quorva::indicators {

namespace {

constexpr std::uint64_t kMaxSystemWidth = 4096;  // 4096^2 = MAX_PERIOD

class Cointegration final : public PairSeries<Cointegration> {
 public:
  Cointegration(std::size_t period, std::size_t lags)
      : m_(period),
        k_(lags),
        e_(bounded_scratch(period)),
        row_(lags + 1),
        z_(lags + 1),
        ls_(lags + 1) {}

  std::optional<double> step(double y, double x) {
    m_.push(y, x);
    if (!m_.full()) return std::nullopt;
    const double v = m_.var_b();
    double beta = 0.0, intercept = m_.mean_a();
    if (v != 0.0) {
      beta = m_.cov() / v;
      intercept = m_.mean_a() - beta * m_.mean_b();
    }
    const auto& w = m_.window();
    const std::size_t n = w.size();
    fit(e_, n);
    for (std::size_t i = 0; i < n; ++i) e_[i] = w[i].first - (beta * w[i].second + intercept);
    outs_[0].value = beta;
    outs_[1].value = e_[n - 1];
    outs_[2].value = adf(n);
    return beta;
  }
  std::span<const Output> outputs() const override { return outs_; }
  std::size_t warmup() const override { return m_.window().capacity(); }

 private:
  double adf(std::size_t n) {
    const std::size_t k = k_;
    const std::size_t r = n - k - 1;
    if (k + 1 >= r) return 0.0;
    ls_.begin(k + 1);
    for (std::size_t i = k + 1; i < n; ++i) ls_.add_row(fill_row(i), e_[i] - e_[i - 1]);
    if (!ls_.solve()) return 0.0;
    const double gamma = ls_.coef()[0];
    double rss = 0.0;
    for (std::size_t i = k + 1; i < n; ++i) {
      const double res = (e_[i] - e_[i - 1]) - ls_.fit(fill_row(i));
      rss += res * res;
    }
    if (!ls_.solve_unit(0, z_)) return 0.0;
    const double var = rss / static_cast<double>(r - k - 1) * z_[0];
    if (!(var > 0.0)) return 0.0;
    return gamma / std::sqrt(var);
  }

  // The ADF row of target i: (e_{i-1}, de_{i-1}, .., de_{i-k}).
  const double* fill_row(std::size_t i) {
    row_[0] = e_[i - 1];
    for (std::size_t j = 1; j <= k_; ++j) row_[j] = e_[i - j] - e_[i - j - 1];
    return row_.data();
  }

  PairMoments m_;
  std::size_t k_;
  std::vector<double> e_;
  std::vector<double> row_;
  std::vector<double> z_;
  LeastSquares ls_;
  std::array<Output, 3> outs_{{{"hedge_ratio", 0.0}, {"spread", 0.0}, {"adf_stat", 0.0}}};
};

}  // namespace

// After the rule on the lags, a window above MAX_PERIOD, or a regression whose (adf_lags + 1)^2
// normal matrix would exceed MAX_PERIOD elements, is rejected with the common message.
Built make_cointegration(Count period, Count lags) {
  if (period < 4 || (period - 4) / 2 < lags) {
    return Err{IndicatorError::invalid_period("cointegration needs period >= 2*adf_lags + 4")};
  }
  QUORVA_CHECK(check_period(period));
  if (lags + 1 > kMaxSystemWidth) return Err{IndicatorError::max_period()};
  return make<Cointegration>(period, lags);
}

}  // namespace quorva::indicators
