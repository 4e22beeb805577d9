// ChaikinOscillator: fast minus slow EmaSeed of the accumulation/distribution line, which adds
// the money-flow multiplier x volume every bar. A bar that would make the line non-finite
// yields nothing and changes nothing.
#include <cmath>

#include "core/series.hpp"
#include "core/smoothing.hpp"

namespace quorva::indicators {

namespace {

class ChaikinOscillator final : public BarSeries<ChaikinOscillator> {
 public:
  ChaikinOscillator(std::size_t fast, std::size_t slow) : fast_(fast), slow_(slow), n_(slow) {}

  std::optional<double> step(const Candle& bar) {
    const double range = bar.high - bar.low;
    const double m = range == 0.0 ? 0.0 : ((bar.close - bar.low) - (bar.high - bar.close)) / range;
    const double ad = ad_ + m * bar.volume;
    if (!std::isfinite(ad)) return std::nullopt;
    ad_ = ad;
    auto f = fast_.push(ad);
    auto s = slow_.push(ad);
    if (!f || !s) return std::nullopt;
    return *f - *s;
  }
  std::size_t warmup() const override { return n_; }

 private:
  EmaSeed fast_;
  EmaSeed slow_;
  std::size_t n_;
  double ad_ = 0.0;
};

}  // namespace

Built make_chaikin_oscillator(Count fast, Count slow) {
  QUORVA_CHECK(check_period(fast));
  QUORVA_CHECK(check_period(slow));
  if (fast >= slow) {
    return Err{IndicatorError::invalid_period("Chaikin Oscillator needs fast < slow")};
  }
  return make<ChaikinOscillator>(fast, slow);
}

}  // namespace quorva::indicators
