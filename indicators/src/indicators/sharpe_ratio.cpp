// SharpeRatio: mean excess return over the sample standard deviation of the last `period`
// returns, from shifted moments re-centred every `period` updates.
#include <algorithm>
#include <cmath>

#include "core/series.hpp"
#include "core/shifted_moments.hpp"

namespace quorva::indicators {

namespace {

class SharpeRatio final : public CloseSeries<SharpeRatio> {
 public:
  SharpeRatio(std::size_t period, double risk_free) : mm_(period), rf_(risk_free) {}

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
    return (mean - rf_) / s;
  }
  std::size_t warmup() const override { return mm_.window().capacity(); }

 private:
  MovingMoments mm_;
  std::size_t run_ = 0;  // how many of the latest values equal the newest one
  double last_ = 0.0;
  double rf_;
};

}  // namespace

Built make_sharpe_ratio(Count period, Real risk_free) {
  QUORVA_CHECK(check_period(period));
  if (period < 2) return Err{IndicatorError::invalid_period("sharpe ratio needs period >= 2")};
  return make<SharpeRatio>(period, risk_free);
}

}  // namespace quorva::indicators
