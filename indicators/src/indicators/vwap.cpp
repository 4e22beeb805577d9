// Vwap: running PV += typical price x v and V += v from the first valid bar; yields PV / V,
// nothing while V = 0.
#include "core/series.hpp"
#include "core/typical_price.hpp"

namespace quorva::indicators {

namespace {

class Vwap final : public BarSeries<Vwap> {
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

Built make_vwap() { return make<Vwap>(); }

}  // namespace quorva::indicators
