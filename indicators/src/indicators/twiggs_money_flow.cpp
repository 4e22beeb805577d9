// TwiggsMoneyFlow: Wilder's average (WilderSeed, `period`) of the accumulation/distribution
// volume over Wilder's average of the volume. The bar's range is taken against the previous
// close: TRH = max(high, previous close), TRL = min(low, previous close); AD = volume x
// ((C - TRL) - (TRH - C)) / (TRH - TRL), 0 when TRH = TRL. The value is 0 while the averaged
// volume is 0. The first bar only stores the close.
#include <algorithm>

#include "core/series.hpp"
#include "core/smoothing.hpp"

namespace quorva::indicators {

namespace {

class TwiggsMoneyFlow final : public BarSeries<TwiggsMoneyFlow> {
 public:
  explicit TwiggsMoneyFlow(std::size_t period) : ad_(period), volume_(period), period_(period) {}

  std::optional<double> step(const Candle& bar) {
    if (!has_prev_) {
      prev_close_ = bar.close;
      has_prev_ = true;
      return std::nullopt;
    }
    const double hi = std::max(bar.high, prev_close_);
    const double lo = std::min(bar.low, prev_close_);
    const double range = hi - lo;
    const double ad =
        range == 0.0 ? 0.0 : bar.volume * ((bar.close - lo) - (hi - bar.close)) / range;
    prev_close_ = bar.close;
    auto a = ad_.push(ad);
    auto v = volume_.push(bar.volume);
    if (!a || !v) return std::nullopt;
    if (*v == 0.0) return 0.0;
    return *a / *v;
  }
  std::size_t warmup() const override { return period_ + 1; }

 private:
  WilderSeed ad_;
  WilderSeed volume_;
  std::size_t period_;
  bool has_prev_ = false;
  double prev_close_ = 0.0;
};

}  // namespace

Built make_twiggs_money_flow(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<TwiggsMoneyFlow>(period);
}

}  // namespace quorva::indicators
