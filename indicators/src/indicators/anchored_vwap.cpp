// AnchoredVwap: Vwap with a re-anchor flag that, when set, clears PV and V before the next bar is
// added and is then cleared. The evaluator interface has no operation that sets the flag, so the
// line runs from the first valid bar exactly as Vwap does; `reanchor()` is the hook for a caller
// that owns the concrete type.
#include "core/series.hpp"
#include "core/typical_price.hpp"
#include "registry/factories.hpp"

namespace quorva::indicators {

namespace {

class AnchoredVwap final : public BarSeries<AnchoredVwap> {
 public:
  void reanchor() { reanchor_ = true; }

  std::optional<double> step(const Candle& bar) {
    if (reanchor_) {
      pv_ = 0.0;
      v_ = 0.0;
      reanchor_ = false;
    }
    pv_ += typical_price(bar) * bar.volume;
    v_ += bar.volume;
    if (v_ == 0.0) return std::nullopt;
    return pv_ / v_;
  }
  std::size_t warmup() const override { return 1; }

 private:
  bool reanchor_ = false;
  double pv_ = 0.0;
  double v_ = 0.0;
};

}  // namespace

Built make_anchored_vwap(const Params&) { return make<AnchoredVwap>(); }

}  // namespace quorva::indicators
