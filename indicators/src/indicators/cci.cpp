// Cci: the commodity channel index of the typical price over `period` bars.
#include "core/cci_state.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class Cci final : public BarSeries<Cci> {
 public:
  explicit Cci(std::size_t period) : cci_(period), period_(period) {}

  std::optional<double> step(const Candle& bar) { return cci_.push(typical_price(bar)); }
  std::size_t warmup() const override { return period_; }

 private:
  CciState cci_;
  std::size_t period_;
};

}  // namespace

Built make_cci(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<Cci>(period);
}

}  // namespace quorva::indicators
