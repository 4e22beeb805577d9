// VolatilityRatio: the current bar's true range over the mean true range of the `period` bars
// before it. The first bar only sets the previous close (true ranges start with the second
// bar), so the first value comes at bar period + 2. When the preceding mean is 0 the value is 1.
#include "core/series.hpp"
#include "core/sum_ring.hpp"
#include "core/true_range.hpp"

namespace quorva::indicators {

namespace {

class VolatilityRatio final : public BarSeries<VolatilityRatio> {
 public:
  explicit VolatilityRatio(std::size_t period) : past_(period) {}

  std::optional<double> step(const Candle& bar) {
    const bool first = !tr_.has_prev();
    const double tr = tr_.push(bar);
    if (first) return std::nullopt;
    std::optional<double> out;
    if (auto mean = past_.mean()) out = *mean == 0.0 ? 1.0 : tr / *mean;
    past_.push(tr);
    return out;
  }
  std::size_t warmup() const override { return past_.period() + 2; }

 private:
  TrueRangeState tr_;
  SumRing past_;
};

}  // namespace

Built make_volatility_ratio(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<VolatilityRatio>(period);
}

}  // namespace quorva::indicators
