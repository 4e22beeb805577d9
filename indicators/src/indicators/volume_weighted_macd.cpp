// VolumeWeightedMacd: macd = Vwma(fast) - Vwma(slow) of the close weighted by volume (a window
// without volume averages to its newest close); signal = EMA(signal) of macd, seeded with the
// mean of its first inputs; histogram = macd - signal. Yields macd from the first signal value
// (outputs macd, signal, histogram).
#include <array>

#include "core/series.hpp"
#include "core/smoothing.hpp"
#include "core/vwma_state.hpp"
#include "registry/factories.hpp"

namespace quorva::indicators {

namespace {

class VolumeWeightedMacd final : public BarSeries<VolumeWeightedMacd> {
 public:
  VolumeWeightedMacd(std::size_t fast, std::size_t slow, std::size_t signal)
      : fast_(fast), slow_(slow), signal_(signal), warmup_(slow + signal - 1) {}

  std::optional<double> step(const Candle& bar) {
    auto f = fast_.push(bar.close, bar.volume);
    auto s = slow_.push(bar.close, bar.volume);
    if (!f || !s) return std::nullopt;
    const double macd = *f - *s;
    auto sig = signal_.push(macd);
    if (!sig) return std::nullopt;
    outs_[0].value = macd;
    outs_[1].value = *sig;
    outs_[2].value = macd - *sig;
    return macd;
  }
  std::span<const Output> outputs() const override { return outs_; }
  std::size_t warmup() const override { return warmup_; }

 private:
  VwmaState fast_;
  VwmaState slow_;
  EmaSeed signal_;
  std::size_t warmup_;
  std::array<Output, 3> outs_{{{"macd", 0.0}, {"signal", 0.0}, {"histogram", 0.0}}};
};

}  // namespace

Built make_volume_weighted_macd(const Params& p) {
  QUORVA_CHECK(check_period(p.count(0)));
  QUORVA_CHECK(check_period(p.count(1)));
  QUORVA_CHECK(check_period(p.count(2)));
  if (!(p.count(0) < p.count(1)))
    return Err{
        IndicatorError::invalid_period("fast period must be strictly less than slow period")};
  return make<VolumeWeightedMacd>(p.count(0), p.count(1), p.count(2));
}

}  // namespace quorva::indicators
