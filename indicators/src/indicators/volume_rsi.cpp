// VolumeRsi: Wilder's relative strength of the bar volume (50 when the volume does not move).
#include "core/rsi_state.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class VolumeRsi final : public BarSeries<VolumeRsi> {
 public:
  explicit VolumeRsi(std::size_t period) : rsi_(period), period_(period) {}

  std::optional<double> step(const Candle& bar) { return rsi_.push(bar.volume); }
  std::size_t warmup() const override { return period_ + 1; }

 private:
  RsiState rsi_;
  std::size_t period_;
};

}  // namespace

Built make_volume_rsi(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<VolumeRsi>(period);
}

}  // namespace quorva::indicators
