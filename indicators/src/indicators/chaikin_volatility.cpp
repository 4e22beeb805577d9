// ChaikinVolatility: the percentage change over `roc period` steps of an exponential average
// (EmaSeed, `ema period`) of the bar range high - low:
//   (e - e_back) x 100 / e_back, or 0 when e_back is 0.
// A bar whose range is not finite yields nothing and changes nothing. First value at bar
// ema period + roc period.
#include <cmath>

#include "core/series.hpp"
#include "core/smoothing.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class ChaikinVolatility final : public BarSeries<ChaikinVolatility> {
 public:
  ChaikinVolatility(std::size_t ema, std::size_t roc)
      : ema_(ema), recent_(roc + 1), warmup_(ema + roc) {}

  std::optional<double> step(const Candle& bar) {
    const double r = bar.high - bar.low;
    if (!std::isfinite(r)) return std::nullopt;
    auto e = ema_.push(r);
    if (!e) return std::nullopt;
    recent_.push(*e);
    if (!recent_.full()) return std::nullopt;
    const double base = recent_.oldest();
    if (base == 0.0) return 0.0;
    return (*e - base) * 100.0 / base;
  }
  std::size_t warmup() const override { return warmup_; }

 private:
  EmaSeed ema_;
  Window<double> recent_;
  std::size_t warmup_;
};

}  // namespace

Built make_chaikin_volatility(Count ema_period, Count roc_period) {
  QUORVA_CHECK(check_period(ema_period));
  QUORVA_CHECK(check_period(roc_period));
  return make<ChaikinVolatility>(ema_period, roc_period);
}

}  // namespace quorva::indicators
