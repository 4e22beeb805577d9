// TreynorRatio: (mean(y) - rf) / beta over the last `period` closes, beta = cov(y, x) / var(x);
// 0 when the reference does not move or beta is exactly 0.
#include "core/pair_moments.hpp"
#include "core/pair_series.hpp"

namespace quorva::indicators {

namespace {

class TreynorRatio final : public PairSeries<TreynorRatio> {
 public:
  TreynorRatio(std::size_t period, double rf) : m_(period), rf_(rf) {}

  std::optional<double> step(double y, double x) {
    m_.push(y, x);
    if (!m_.full()) return std::nullopt;
    const double v = m_.var_b();
    if (v == 0.0) return 0.0;
    const double beta = m_.cov() / v;
    if (beta == 0.0) return 0.0;
    return (m_.mean_a() - rf_) / beta;
  }
  std::size_t warmup() const override { return m_.window().capacity(); }

 private:
  PairMoments m_;
  double rf_;
};

}  // namespace

Built make_treynor_ratio(Count period, Real risk_free) {
  QUORVA_CHECK(check_period(period));
  if (period < 2) {
    return Err{IndicatorError::invalid_period("treynor ratio needs period >= 2")};
  }
  return make<TreynorRatio>(period, risk_free);
}

}  // namespace quorva::indicators
