// ChandeKrollStop: preliminary stops HH(p) - x*ATR(p) and LL(p) + x*ATR(p), then the highest
// preliminary high stop (short stop) and lowest preliminary low stop (long stop) of the last q.
#include <array>

#include "core/extremes.hpp"
#include "core/series.hpp"
#include "core/true_range.hpp"

namespace quorva::indicators {

namespace {

class ChandeKrollStop final : public BarSeries<ChandeKrollStop> {
 public:
  ChandeKrollStop(std::size_t p, double x, std::size_t q)
      : atr_(p), highs_(p), lows_(p), high_stops_(q), low_stops_(q), x_(x), warmup_(p + q - 1) {}

  std::optional<double> step(const Candle& bar) {
    // The ATR state and both extreme windows are fed on every bar, including bars before the ATR
    // has a value, so the highs and lows windows are already populated when the first ATR value
    // arrives.
    const auto atr = atr_.push(bar);
    highs_.push(bar.high);
    lows_.push(bar.low);
    if (!atr) return std::nullopt;
    // A stop is recorded only once the ATR has a value. The result waits until q stops have been
    // stored, which matches warmup p + q - 1. For example, p=10 and q=9 gives 18.
    high_stops_.push(window_max(highs_) - x_ * *atr);
    low_stops_.push(window_min(lows_) + x_ * *atr);
    if (!high_stops_.full()) return std::nullopt;
    // The long stop is the lowest of the recent low stops and the short stop is the highest of the
    // recent high stops. The long stop is the value returned.
    outs_[0].value = window_min(low_stops_);
    outs_[1].value = window_max(high_stops_);
    return outs_[0].value;
  }

  std::size_t warmup() const override { return warmup_; }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  AtrState atr_;
  Window<double> highs_;
  Window<double> lows_;
  Window<double> high_stops_;
  Window<double> low_stops_;
  double x_;
  std::size_t warmup_;
  std::array<Output, 2> outs_{{{"stop_long", 0.0}, {"stop_short", 0.0}}};
};

}  // namespace

Built make_chande_kroll_stop(Count period, Real multiplier, Count stop_period) {
  QUORVA_CHECK(check_period(period));
  QUORVA_CHECK(check_multiplier(multiplier));
  QUORVA_CHECK(check_period(stop_period));
  return make<ChandeKrollStop>(period, multiplier, stop_period);
}

}  // namespace quorva::indicators
