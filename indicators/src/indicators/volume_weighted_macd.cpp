// VolumeWeightedMacd: macd = Vwma(fast) - Vwma(slow) of the close weighted by volume (a window
// without volume averages to its newest close); signal = EMA(signal) of macd, seeded with the
// mean of its first inputs; histogram = macd - signal. Yields macd from the first signal value
// (outputs macd, signal, histogram).
#include "core/macd_lines.hpp"
#include "core/series.hpp"
#include "core/smoothing.hpp"
#include "core/vwma_state.hpp"

namespace quorva::indicators {

namespace {

class VolumeWeightedMacd final : public BarSeries<VolumeWeightedMacd> {
 public:
  VolumeWeightedMacd(std::size_t fast, std::size_t slow, std::size_t signal)
      : lines_(fast, slow, signal), warmup_(slow + signal - 1) {}

  std::optional<double> step(const Candle& bar) { return lines_.push(bar.close, bar.volume); }
  std::span<const Output> outputs() const override { return lines_.outputs(); }
  std::size_t warmup() const override { return warmup_; }

 private:
  MacdLines<VwmaState, EmaSeed> lines_;
  std::size_t warmup_;
};

}  // namespace

Built make_volume_weighted_macd(Count fast, Count slow, Count signal) {
  QUORVA_CHECK(check_period(fast));
  QUORVA_CHECK(check_period(slow));
  QUORVA_CHECK(check_period(signal));
  if (!(fast < slow))
    return Err{
        IndicatorError::invalid_period("fast period must be strictly less than slow period")};
  return make<VolumeWeightedMacd>(fast, slow, signal);
}

}  // namespace quorva::indicators
