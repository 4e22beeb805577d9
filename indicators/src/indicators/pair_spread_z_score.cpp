// PairSpreadZScore: the z-score of the log spread ln y - beta * ln x, where beta regresses ln y on
// ln x over the last `beta_period` steps and the z-score (population standard deviation) runs
// over the last `z_period` spreads; 0 when those spreads do not vary. Both closes must be
// positive; steps before the first beta window fills feed nothing to the z window.
#include <cmath>

#include "core/pair_moments.hpp"
#include "core/pair_series.hpp"
#include "core/shifted_moments.hpp"

namespace quorva::indicators {

namespace {

class PairSpreadZScore final : public PairSeries<PairSpreadZScore> {
 public:
  PairSpreadZScore(std::size_t beta_period, std::size_t z_period) : m_(beta_period), z_(z_period) {}

  static bool accepts(double y, double x) { return positive_pair(y, x); }

  std::optional<double> step(double y, double x) {
    const double lx = std::log(x);
    const double ly = std::log(y);
    m_.push(lx, ly);
    if (!m_.full()) return std::nullopt;
    const double v = m_.var_a();
    const double beta = v == 0.0 ? 0.0 : m_.cov() / v;
    const double s = ly - beta * lx;
    z_.push(s);
    if (!z_.full()) return std::nullopt;
    const double sd = z_.stddev();
    return sd == 0.0 ? 0.0 : (s - z_.mean()) / sd;
  }
  std::size_t warmup() const override {
    return m_.window().capacity() + z_.window().capacity() - 1;
  }

 private:
  PairMoments m_;
  MovingMoments z_;
};

}  // namespace

Built make_pair_spread_z_score(Count beta_period, Count z_period) {
  QUORVA_CHECK(check_period(beta_period));
  if (beta_period < 2) {
    return Err{IndicatorError::invalid_period("pair spread z-score needs beta_period >= 2")};
  }
  QUORVA_CHECK(check_period(z_period));
  if (z_period < 2) {
    return Err{IndicatorError::invalid_period("pair spread z-score needs z_period >= 2")};
  }
  return make<PairSpreadZScore>(beta_period, z_period);
}

}  // namespace quorva::indicators
