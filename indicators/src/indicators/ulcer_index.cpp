// UlcerIndex: the root mean square of the percentage drawdowns from the highest of the last
// `period` closes, d = (x - max) * 100 / max, over the last `period` drawdowns. A maximum of 0
// gives a drawdown of 0. The mean is summed afresh from the window at every step.
#include <cmath>

#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class UlcerIndex final : public CloseSeries<UlcerIndex> {
 public:
  explicit UlcerIndex(std::size_t period) : closes_(period), squares_(period) {}

  std::optional<double> step(double x) {
    closes_.push(x);
    if (!closes_.full()) return std::nullopt;
    double hi = -1.7976931348623157e308;
    closes_.for_each([&](double v) {
      if (v > hi) hi = v;
    });
    const double d = hi == 0.0 ? 0.0 : (x - hi) * 100.0 / hi;
    squares_.push(d * d);
    if (!squares_.full()) return std::nullopt;
    double sum = 0.0;
    squares_.for_each([&](double v) { sum += v; });
    return std::sqrt(sum / static_cast<double>(squares_.size()));
  }
  std::size_t warmup() const override { return 2 * closes_.capacity() - 1; }

 private:
  Window<double> closes_;
  Window<double> squares_;
};

}  // namespace

Built make_ulcer_index(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<UlcerIndex>(period);
}

}  // namespace quorva::indicators
