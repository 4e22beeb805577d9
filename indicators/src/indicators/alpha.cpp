// Alpha: Jensen's alpha on levels over the last `period` closes,
// mean(y) - (rf + beta * (mean(x) - rf)) with beta = cov(y, x) / var(x); mean(y) - rf when the
// reference does not move.
#include "core/pair_moments.hpp"
#include "core/pair_series.hpp"

namespace quorva::indicators {

namespace {

class Alpha final : public PairSeries<Alpha> {
 public:
  Alpha(std::size_t period, double rf) : m_(period), rf_(rf) {}

  std::optional<double> step(double y, double x) {
    m_.push(y, x);
    if (!m_.full()) return std::nullopt;
    const double v = m_.var_b();
    if (v == 0.0) return m_.mean_a() - rf_;
    const double beta = m_.cov() / v;
    return m_.mean_a() - (rf_ + beta * (m_.mean_b() - rf_));
  }
  std::size_t warmup() const override { return m_.window().capacity(); }

 private:
  PairMoments m_;
  double rf_;
};

}  // namespace

Built make_alpha(Count period, Real risk_free) {
  QUORVA_CHECK(check_period(period));
  if (period < 2) return Err{IndicatorError::invalid_period("alpha needs period >= 2")};
  return make<Alpha>(period, risk_free);
}

}  // namespace quorva::indicators
