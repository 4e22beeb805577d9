// AwesomeOscillator and AwesomeOscillatorHistogram: the fast minus the slow simple average of
// the median price, and that difference against the mean of its preceding `signal` values.
#include "core/order_stats.hpp"
#include "core/series.hpp"
#include "core/smoothing.hpp"
#include "core/sum_ring.hpp"

namespace quorva::indicators {

namespace {

class AwesomeOscillator final : public BarSeries<AwesomeOscillator> {
 public:
  AwesomeOscillator(std::size_t fast, std::size_t slow) : fast_(fast), slow_(slow), n_(slow) {}

  std::optional<double> step(const Candle& bar) {
    const double m = midpoint(bar.high, bar.low);
    auto f = fast_.push(m);
    auto s = slow_.push(m);
    if (!f || !s) return std::nullopt;
    return *f - *s;
  }
  std::size_t warmup() const override { return n_; }

 private:
  SmaState fast_;
  SmaState slow_;
  std::size_t n_;
};

// The histogram compares each oscillator value with the mean of the `signal` values before it,
// so the first value comes at bar slow + signal.
class AwesomeOscillatorHistogram final : public BarSeries<AwesomeOscillatorHistogram> {
 public:
  AwesomeOscillatorHistogram(std::size_t fast, std::size_t slow, std::size_t signal)
      : fast_(fast), slow_(slow), past_(signal), warmup_(slow + signal) {}

  std::optional<double> step(const Candle& bar) {
    const double m = midpoint(bar.high, bar.low);
    auto f = fast_.push(m);
    auto s = slow_.push(m);
    if (!f || !s) return std::nullopt;
    const double ao = *f - *s;
    std::optional<double> out;
    if (auto mean = past_.mean()) out = ao - *mean;
    past_.push(ao);
    return out;
  }
  std::size_t warmup() const override { return warmup_; }

 private:
  SmaState fast_;
  SmaState slow_;
  SumRing past_;
  std::size_t warmup_;
};

}  // namespace

Built make_awesome_oscillator(Count fast, Count slow) {
  QUORVA_CHECK(check_period(fast));
  QUORVA_CHECK(check_period(slow));
  if (fast >= slow) {
    return Err{IndicatorError::invalid_period("AO fast period must be strictly less than slow")};
  }
  return make<AwesomeOscillator>(fast, slow);
}

Built make_awesome_oscillator_histogram(Count fast, Count slow, Count signal) {
  QUORVA_CHECK(check_period(fast));
  QUORVA_CHECK(check_period(slow));
  if (fast >= slow) {
    return Err{IndicatorError::invalid_period(
        "AwesomeOscillatorHistogram fast must be strictly less than slow")};
  }
  QUORVA_CHECK(check_period(signal));
  return make<AwesomeOscillatorHistogram>(fast, slow, signal);
}

}  // namespace quorva::indicators
