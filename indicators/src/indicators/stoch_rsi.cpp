// StochRsi: the stochastic %K of the RSI over `stoch period` values, 50 when the range is empty.
#include <algorithm>

#include "core/rsi_state.hpp"
#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class StochRsi final : public CloseSeries<StochRsi> {
 public:
  StochRsi(std::size_t rsi_period, std::size_t stoch_period)
      : rsi_(rsi_period), window_(stoch_period), warmup_(rsi_period + stoch_period) {}

  // RSI values enter the window only after the RSI yields, so the first %K needs stoch_period RSI
  // values. If the window's RSIs span 30 to 70 and the current RSI is 60, the result is 100 * 30 /
  // 40 = 75.
  std::optional<double> step(double x) {
    auto r = rsi_.push(x);
    if (!r) return std::nullopt;
    window_.push(*r);
    if (!window_.full()) return std::nullopt;
    // The extremes start at the opposite limits of double, so the first window value sets both.
    double hi = -1.7976931348623157e308;
    double lo = 1.7976931348623157e308;
    window_.for_each([&](double v) {
      hi = std::max(hi, v);
      lo = std::min(lo, v);
    });
    // A flat window would divide by zero, so it returns the midpoint 50.
    if (hi == lo) return 50.0;
    return 100.0 * (*r - lo) / (hi - lo);
  }
  std::size_t warmup() const override { return warmup_; }

 private:
  RsiState rsi_;
  Window<double> window_;
  std::size_t warmup_;
};

}  // namespace

Built make_stoch_rsi(Count rsi_period, Count stoch_period) {
  QUORVA_CHECK(check_period(rsi_period));
  QUORVA_CHECK(check_period(stoch_period));
  return make<StochRsi>(rsi_period, stoch_period);
}

}  // namespace quorva::indicators
