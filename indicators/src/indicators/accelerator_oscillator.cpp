// AcceleratorOscillator: the awesome oscillator (fast minus slow simple average of the median
// price, both fed every bar) minus its own simple average over `signal` values.
#include <algorithm>

#include "core/order_stats.hpp"
#include "core/series.hpp"
#include "core/smoothing.hpp"

namespace quorva::indicators {

namespace {

class AcceleratorOscillator final : public BarSeries<AcceleratorOscillator> {
 public:
  AcceleratorOscillator(std::size_t fast, std::size_t slow, std::size_t signal)
      : fast_(fast), slow_(slow), signal_(signal), warmup_(std::max(fast, slow) + signal - 1) {}

  std::optional<double> step(const Candle& bar) {
    const double m = midpoint(bar.high, bar.low);
    auto f = fast_.push(m);
    auto s = slow_.push(m);
    if (!f || !s) return std::nullopt;
    const double ao = *f - *s;
    auto sig = signal_.push(ao);
    if (!sig) return std::nullopt;
    return ao - *sig;
  }
  std::size_t warmup() const override { return warmup_; }

 private:
  SmaState fast_;
  SmaState slow_;
  SmaState signal_;
  std::size_t warmup_;
};

}  // namespace

Built make_accelerator_oscillator(Count fast, Count slow, Count signal) {
  QUORVA_CHECK(check_period(fast));
  QUORVA_CHECK(check_period(slow));
  QUORVA_CHECK(check_period(signal));
  return make<AcceleratorOscillator>(fast, slow, signal);
}

}  // namespace quorva::indicators
