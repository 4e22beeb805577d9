// StochasticCci: the Cci value placed between the lowest and highest of the last `period` Cci
// values, x 100; 50 when they are equal. The first value comes with the period-th Cci value.
#include <algorithm>

#include "core/cci_state.hpp"
#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class StochasticCci final : public BarSeries<StochasticCci> {
 public:
  explicit StochasticCci(std::size_t period) : cci_(period), recent_(period), period_(period) {}

  std::optional<double> step(const Candle& bar) {
    auto c = cci_.push(typical_price(bar));
    if (!c) return std::nullopt;
    recent_.push(*c);
    if (!recent_.full()) return std::nullopt;
    double lo = 1.7976931348623157e308;
    double hi = -1.7976931348623157e308;
    recent_.for_each([&](double v) {
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    });
    if (hi == lo) return 50.0;
    return (*c - lo) / (hi - lo) * 100.0;
  }
  std::size_t warmup() const override { return 2 * period_ - 1; }

 private:
  CciState cci_;
  Window<double> recent_;
  std::size_t period_;
};

}  // namespace

Built make_stochastic_cci(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<StochasticCci>(period);
}

}  // namespace quorva::indicators
