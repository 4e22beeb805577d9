// SpreadBollingerBands: bands of num_std population standard deviations around the mean of the
// last `period` spreads s = y - x; "percent_b" places the current spread within them (0.5 when
// the bands coincide). The value is the middle line.
#include <array>
#include <cmath>

#include "core/pair_series.hpp"
#include "core/shifted_moments.hpp"

namespace quorva::indicators {

namespace {

class SpreadBollingerBands final : public PairSeries<SpreadBollingerBands> {
 public:
  SpreadBollingerBands(std::size_t period, double k) : m_(period), k_(k) {}

  std::optional<double> step(double y, double x) {
    const double s = y - x;
    m_.push(s);
    if (!m_.full()) return std::nullopt;
    const double mid = m_.mean();
    const double w = k_ * m_.stddev();
    const double upper = mid + w;
    const double lower = mid - w;
    outs_[0].value = mid;
    outs_[1].value = upper;
    outs_[2].value = lower;
    outs_[3].value = w == 0.0 ? 0.5 : (s - lower) / (upper - lower);
    return mid;
  }
  std::span<const Output> outputs() const override { return outs_; }
  std::size_t warmup() const override { return m_.window().capacity(); }

 private:
  MovingMoments m_;
  double k_;
  std::array<Output, 4> outs_{
      {{"middle", 0.0}, {"upper", 0.0}, {"lower", 0.0}, {"percent_b", 0.0}}};
};

}  // namespace

Built make_spread_bollinger_bands(Count period, Real num_std) {
  QUORVA_CHECK(check_period(period));
  if (period < 2) {
    return Err{IndicatorError::invalid_period("spread bollinger bands needs period >= 2")};
  }
  const double k = num_std;
  if (!std::isfinite(k) || !(k > 0.0)) {
    return Err{IndicatorError::invalid_parameter("spread bollinger bands needs num_std > 0")};
  }
  return make<SpreadBollingerBands>(period, k);
}

}  // namespace quorva::indicators
