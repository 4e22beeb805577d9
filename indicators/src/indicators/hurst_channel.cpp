// HurstChannel: the simple moving average of the close, with a half-width of k times the range
// (highest high - lowest low) of the last n bars.
#include <array>

#include "core/extremes.hpp"
#include "core/series.hpp"
#include "core/smoothing.hpp"

namespace quorva::indicators {

namespace {

class HurstChannel final : public BarSeries<HurstChannel> {
 public:
  HurstChannel(std::size_t n, double k) : sma_(n), highs_(n), lows_(n), k_(k) {}

  std::optional<double> step(const Candle& bar) {
    highs_.push(bar.high);
    lows_.push(bar.low);
    const auto centre = sma_.push(bar.close);
    if (!centre) return std::nullopt;
    const double half = k_ * (window_max(highs_) - window_min(lows_));
    outs_[0].value = *centre + half;
    outs_[1].value = *centre;
    outs_[2].value = *centre - half;
    return outs_[0].value;
  }

  std::size_t warmup() const override { return highs_.capacity(); }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  SmaState sma_;
  Window<double> highs_;
  Window<double> lows_;
  double k_;
  std::array<Output, 3> outs_{{{"upper", 0.0}, {"middle", 0.0}, {"lower", 0.0}}};
};

}  // namespace

Built make_hurst_channel(Count period, Real multiplier) {
  QUORVA_CHECK(check_period(period));
  QUORVA_CHECK(check_multiplier(multiplier));
  return make<HurstChannel>(period, multiplier);
}

}  // namespace quorva::indicators
