// AdOscillator: the Williams accumulation/distribution total minus the simple average of its
// last 13 totals (the current one included); yields once 13 totals exist.
#include "core/series.hpp"
#include "core/sum_ring.hpp"
#include "core/wad_state.hpp"

namespace quorva::indicators {

namespace {

class AdOscillator final : public BarSeries<AdOscillator> {
 public:
  std::optional<double> step(const Candle& bar) {
    auto total = wad_.push(bar);
    if (!total) return std::nullopt;
    totals_.push(*total);
    auto avg = totals_.mean();
    if (!avg) return std::nullopt;
    return *total - *avg;
  }
  std::size_t warmup() const override { return 14; }

 private:
  WadState wad_;
  SumRing totals_{13};
};

}  // namespace

Built make_ad_oscillator() { return make<AdOscillator>(); }

}  // namespace quorva::indicators
