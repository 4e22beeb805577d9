// Vwma: the volume-weighted average close of the last `period` bars (the newest close while
// their volume is 0).
#include "core/series.hpp"
#include "core/vwma_state.hpp"

namespace quorva::indicators {

namespace {

class Vwma final : public BarSeries<Vwma> {
 public:
  explicit Vwma(std::size_t period) : vwma_(period) {}

  std::optional<double> step(const Candle& bar) { return vwma_.push(bar.close, bar.volume); }
  std::size_t warmup() const override { return vwma_.period(); }

 private:
  VwmaState vwma_;
};

}  // namespace

Built make_vwma(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<Vwma>(period);
}

}  // namespace quorva::indicators
