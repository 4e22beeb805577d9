// StarcBands: the simple moving average of the close, plus and minus k times the ATR.
#include <algorithm>
#include <array>

#include "core/series.hpp"
#include "core/smoothing.hpp"
#include "core/true_range.hpp"

namespace quorva::indicators {

namespace {

class StarcBands final : public BarSeries<StarcBands> {
 public:
  // The warm-up is the longer of the two periods because step yields nothing until both the SMA
  // and the ATR have a value; for example, p = 20 and r = 14 give 20.
  StarcBands(std::size_t p, std::size_t r, double k)
      : sma_(p), atr_(r), k_(k), warmup_(std::max(p, r)) {}

  // Both states are pushed on every bar before the check, so neither one misses bars during
  // warm-up. With a centre of 100, an ATR of 2 and k = 1.5, the bands are 103, 100 and 97, and the
  // upper band is returned.
  std::optional<double> step(const Candle& bar) {
    const auto centre = sma_.push(bar.close);
    const auto atr = atr_.push(bar);
    if (!centre || !atr) return std::nullopt;
    outs_[0].value = *centre + k_ * *atr;
    outs_[1].value = *centre;
    outs_[2].value = *centre - k_ * *atr;
    return outs_[0].value;
  }

  std::size_t warmup() const override { return warmup_; }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  SmaState sma_;
  AtrState atr_;
  double k_;
  std::size_t warmup_;
  std::array<Output, 3> outs_{{{"upper", 0.0}, {"middle", 0.0}, {"lower", 0.0}}};
};

}  // namespace

Built make_starc_bands(Count sma_period, Count atr_period, Real multiplier) {
  QUORVA_CHECK(check_period(sma_period));
  QUORVA_CHECK(check_period(atr_period));
  QUORVA_CHECK(check_multiplier(multiplier));
  return make<StarcBands>(sma_period, atr_period, multiplier);
}

}  // namespace quorva::indicators
