// OiToVolumeRatio: open interest per unit of taker volume, open_interest / (taker buy + taker sell
// volume); 0 unless that volume is positive.
#include "core/feed_series.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class OiToVolumeRatio final : public DerivsSeries<OiToVolumeRatio> {
 public:
  std::optional<double> step(const DerivativesTick& t) {
    const double v = t.taker_buy_volume + t.taker_sell_volume;
    return v > 0.0 ? t.open_interest / v : 0.0;
  }
  std::size_t warmup() const override { return 1; }
};

}  // namespace

Built make_oi_to_volume_ratio() { return make<OiToVolumeRatio>(); }

}  // namespace quorva::indicators
