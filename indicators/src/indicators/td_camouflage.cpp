// TdCamouflage: +1 on a lower close that is above the open with a lower low; -1 on a higher close
// that is below the open with a higher high; else 0.
#include <array>

#include "core/prior_bars.hpp"

namespace quorva::indicators {

namespace {

class TdCamouflage final : public PriorBarsPattern<TdCamouflage, 1> {
 public:
  double score(const std::array<Candle, 1>& prior, const Candle& bar) const {
    const Candle& p = prior[0];
    const double c = bar.close;
    if (c < p.close && c > bar.open && bar.low < p.low) return 1.0;
    if (c > p.close && c < bar.open && bar.high > p.high) return -1.0;
    return 0.0;
  }
};

}  // namespace

Built make_td_camouflage() { return make<TdCamouflage>(); }

}  // namespace quorva::indicators
