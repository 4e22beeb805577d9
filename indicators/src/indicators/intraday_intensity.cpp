// IntradayIntensity: (2c - h - l) x v / (h - l) of every valid bar (not cumulative); 0 when
// h - l is not above 0.
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class IntradayIntensity final : public BarSeries<IntradayIntensity> {
 public:
  std::optional<double> step(const Candle& bar) {
    const double range = bar.high - bar.low;
    if (!(range > 0.0)) return 0.0;
    return (2.0 * bar.close - bar.high - bar.low) * bar.volume / range;
  }
  std::size_t warmup() const override { return 1; }
};

}  // namespace

Built make_intraday_intensity() { return make<IntradayIntensity>(); }

}  // namespace quorva::indicators
