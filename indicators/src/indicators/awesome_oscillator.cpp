// AwesomeOscillator and AwesomeOscillatorHistogram: the fast minus the slow simple average of
// the median price, and that difference against the mean of its preceding `signal` values.
#include "core/order_stats.hpp"
#include "core/series.hpp"
#include "core/smoothing.hpp"
#include "core/sum_ring.hpp"
#include "registry/factories.hpp"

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

Built make_awesome_oscillator(const Params& p) {
  QUORVA_CHECK(check_period(p.count(0)));
  QUORVA_CHECK(check_period(p.count(1)));
  if (p.count(0) >= p.count(1)) {
    return Err{IndicatorError::invalid_period("AO fast period must be strictly less than slow")};
  }
  return make<AwesomeOscillator>(p.count(0), p.count(1));
}

Built make_awesome_oscillator_histogram(const Params& p) {
  QUORVA_CHECK(check_period(p.count(0)));
  QUORVA_CHECK(check_period(p.count(1)));
  if (p.count(0) >= p.count(1)) {
    return Err{IndicatorError::invalid_period(
        "AwesomeOscillatorHistogram fast must be strictly less than slow")};
  }
  QUORVA_CHECK(check_period(p.count(2)));
  return make<AwesomeOscillatorHistogram>(p.count(0), p.count(1), p.count(2));
}

}  // namespace quorva::indicators
