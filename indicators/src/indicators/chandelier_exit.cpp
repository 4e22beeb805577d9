// ChandelierExit: k ATRs below the highest high (long stop) and above the lowest low (short
// stop) of the last n bars.
#include <array>

#include "core/extremes.hpp"
#include "core/series.hpp"
#include "core/true_range.hpp"

namespace quorva::indicators {

namespace {

class ChandelierExit final : public BarSeries<ChandelierExit> {
 public:
  ChandelierExit(std::size_t n, double k) : atr_(n), highs_(n), lows_(n), k_(k) {}

  std::optional<double> step(const Candle& bar) {
    const auto atr = atr_.push(bar);
    highs_.push(bar.high);
    lows_.push(bar.low);
    if (!atr) return std::nullopt;
    outs_[0].value = window_max(highs_) - k_ * *atr;
    outs_[1].value = window_min(lows_) + k_ * *atr;
    return outs_[0].value;
  }

  std::size_t warmup() const override { return highs_.capacity(); }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  AtrState atr_;
  Window<double> highs_;
  Window<double> lows_;
  double k_;
  std::array<Output, 2> outs_{{{"long_stop", 0.0}, {"short_stop", 0.0}}};
};

}  // namespace

Built make_chandelier_exit(Count period, Real multiplier) {
  QUORVA_CHECK(check_period(period));
  QUORVA_CHECK(check_multiplier(multiplier));
  return make<ChandelierExit>(period, multiplier);
}

}  // namespace quorva::indicators
