// M2Measure: the Sharpe ratio of the last `period` returns rescaled to a benchmark's standard
// deviation and shifted back by the risk-free rate.
#include <algorithm>
#include <cmath>

#include "core/series.hpp"
#include "core/shifted_moments.hpp"

namespace quorva::indicators {

namespace {

class M2Measure final : public CloseSeries<M2Measure> {
 public:
  M2Measure(std::size_t period, double risk_free, double benchmark_sd)
      : mm_(period), rf_(risk_free), bsd_(benchmark_sd) {}

  std::optional<double> step(double r) {
    mm_.push(r);
    run_ = (run_ > 0 && r == last_) ? run_ + 1 : 1;
    last_ = r;
    if (!mm_.full()) return std::nullopt;
    const ShiftedMoments& m = mm_.moments();
    const double n = static_cast<double>(mm_.size());
    const double mean = m.shift() + m.s1() / n;
    // A window of one repeated value has no deviation at all; the shifted sums may still hold
    // the rounding residue of larger values that left since the last re-centring.
    const double s = run_ >= mm_.size()
                         ? 0.0
                         : std::sqrt(std::max((m.s2() - m.s1() * m.s1() / n) / (n - 1.0), 0.0));
    if (s == 0.0) return 0.0;
    return ((mean - rf_) / s) * bsd_ + rf_;
  }
  std::size_t warmup() const override { return mm_.window().capacity(); }

 private:
  MovingMoments mm_;
  std::size_t run_ = 0;  // how many of the latest values equal the newest one
  double last_ = 0.0;
  double rf_;
  double bsd_;
};

}  // namespace

Built make_m2_measure(Count period, Real risk_free, Real benchmark_stddev) {
  QUORVA_CHECK(check_period(period));
  if (period < 2) return Err{IndicatorError::invalid_period("m2 measure needs period >= 2")};
  const double rf = risk_free;
  const double bsd = benchmark_stddev;
  if (!std::isfinite(rf) || !std::isfinite(bsd) || !(bsd >= 0.0)) {
    return Err{IndicatorError::invalid_parameter(
        "risk_free must be finite and benchmark_stddev finite and non-negative")};
  }
  return make<M2Measure>(period, rf, bsd);
}

}  // namespace quorva::indicators
