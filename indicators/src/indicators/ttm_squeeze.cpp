// TtmSqueeze: whether the Bollinger bands (population deviation of the last n closes) sit inside
// the Keltner bands (ATR), and a momentum line: the newest point of the least-squares line
// through close - A over the last n closes, with A the midpoint of the Donchian middle and the
// simple moving average of the current bar.
#include <array>

#include "core/extremes.hpp"
#include "core/order_stats.hpp"
#include "core/series.hpp"
#include "core/shifted_moments.hpp"
#include "core/smoothing.hpp"
#include "core/true_range.hpp"
#include "core/window_line.hpp"

namespace quorva::indicators {

namespace {

class TtmSqueeze final : public BarSeries<TtmSqueeze> {
 public:
  TtmSqueeze(std::size_t n, double kb, double kk)
      : sma_(n), moments_(n), atr_(n), highs_(n), lows_(n), line_(n), kb_(kb), kk_(kk) {}

  std::optional<double> step(const Candle& bar) {
    const auto centre = sma_.push(bar.close);
    moments_.push(bar.close);
    const auto atr = atr_.push(bar);
    highs_.push(bar.high);
    lows_.push(bar.low);
    if (!centre || !atr) return std::nullopt;
    const double sd = moments_.stddev();
    const double c = *centre;
    const bool inside = c + kk_ * *atr >= c + kb_ * sd && c - kk_ * *atr <= c - kb_ * sd;
    const double a = midpoint(midpoint(window_max(highs_), window_min(lows_)), c);
    line_.fit(moments_.window(), a);
    outs_[0].value = inside ? 1.0 : 0.0;
    outs_[1].value = line_.last();
    return outs_[0].value;
  }

  std::size_t warmup() const override { return highs_.capacity(); }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  SmaState sma_;
  MovingMoments moments_;
  AtrState atr_;
  Window<double> highs_;
  Window<double> lows_;
  WindowLine line_;
  double kb_;
  double kk_;
  std::array<Output, 2> outs_{{{"squeeze", 0.0}, {"momentum", 0.0}}};
};

}  // namespace

Built make_ttm_squeeze(Count period, Real bollinger_multiplier, Real keltner_multiplier) {
  QUORVA_CHECK(check_period(period));
  if (period < 2) {
    return Err{IndicatorError::invalid_period(
        "TTM squeeze needs period >= 2 for the momentum regression")};
  }
  QUORVA_CHECK(check_multiplier(bollinger_multiplier));
  QUORVA_CHECK(check_multiplier(keltner_multiplier));
  return make<TtmSqueeze>(period, bollinger_multiplier, keltner_multiplier);
}

}  // namespace quorva::indicators
