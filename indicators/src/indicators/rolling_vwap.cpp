// RollingVwap: the volume-weighted typical price of the last `period` bars (the newest typical
// price while their volume is 0).
#include "core/series.hpp"
#include "core/typical_price.hpp"
#include "core/vwma_state.hpp"

namespace quorva::indicators {

namespace {

class RollingVwap final : public BarSeries<RollingVwap> {
 public:
  explicit RollingVwap(std::size_t period) : vwap_(period) {}

  std::optional<double> step(const Candle& bar) {
    return vwap_.push(typical_price(bar), bar.volume);
  }
  std::size_t warmup() const override { return vwap_.period(); }

 private:
  VwmaState vwap_;
};

}  // namespace

Built make_rolling_vwap(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<RollingVwap>(period);
}

}  // namespace quorva::indicators
