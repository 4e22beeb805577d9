// Wad (Williams' accumulation/distribution): the running total of
// c - min(l, c1) on up closes and c - max(h, c1) on down closes; the first bar only remembered.
#include "core/series.hpp"
#include "core/wad_state.hpp"

namespace quorva::indicators {

namespace {

class Wad final : public BarSeries<Wad> {
 public:
  std::optional<double> step(const Candle& bar) { return wad_.push(bar); }
  std::size_t warmup() const override { return 2; }

 private:
  WadState wad_;
};

}  // namespace

Built make_wad() { return make<Wad>(); }

}  // namespace quorva::indicators
