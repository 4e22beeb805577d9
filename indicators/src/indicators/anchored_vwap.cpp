// AnchoredVwap: sum(typical price x volume) / sum(volume), anchored at the first valid bar and
// running from there for the life of the evaluator (so it equals Vwap).
#include "core/series.hpp"
#include "core/typical_price.hpp"

namespace quorva::indicators {

namespace {

class AnchoredVwap final : public BarSeries<AnchoredVwap> {
 public:
  std::optional<double> step(const Candle& bar) {
    pv_ += typical_price(bar) * bar.volume;
    v_ += bar.volume;
    if (v_ == 0.0) return std::nullopt;
    return pv_ / v_;
  }
  std::size_t warmup() const override { return 1; }

 private:
  double pv_ = 0.0;
  double v_ = 0.0;
};

}  // namespace

Built make_anchored_vwap() { return make<AnchoredVwap>(); }

}  // namespace quorva::indicators
