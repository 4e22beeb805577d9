// Keltner: the EMA of the typical price (h + l + c) / 3, plus and minus k times the ATR.
#include <algorithm>
#include <array>

#include "core/series.hpp"
#include "core/smoothing.hpp"
#include "core/true_range.hpp"

namespace quorva::indicators {

namespace {

class Keltner final : public BarSeries<Keltner> {
 public:
  Keltner(std::size_t p, std::size_t r, double k)
      : ema_(p), atr_(r), k_(k), warmup_(std::max(p, r)) {}

  std::optional<double> step(const Candle& bar) {
    // Both states are pushed on every bar before either result is checked. An early return after
    // the EMA would skip the ATR update and put the two out of step.
    const auto centre = ema_.push((bar.high + bar.low + bar.close) / 3.0);
    const auto atr = atr_.push(bar);
    if (!centre || !atr) return std::nullopt;
    outs_[0].value = *centre + k_ * *atr;
    outs_[1].value = *centre;
    outs_[2].value = *centre - k_ * *atr;
    // The upper band is the primary value. For example, with centre 100, ATR 2 and k 1.5, the
    // outputs are 103, 100 and 97.
    return outs_[0].value;
  }

  std::size_t warmup() const override { return warmup_; }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  EmaSeed ema_;
  AtrState atr_;
  double k_;
  std::size_t warmup_;
  std::array<Output, 3> outs_{{{"upper", 0.0}, {"middle", 0.0}, {"lower", 0.0}}};
};

}  // namespace

Built make_keltner(Count ema_period, Count atr_period, Real multiplier) {
  QUORVA_CHECK(check_period(ema_period));
  QUORVA_CHECK(check_period(atr_period));
  QUORVA_CHECK(check_multiplier(multiplier));
  return make<Keltner>(ema_period, atr_period, multiplier);
}

}  // namespace quorva::indicators
