// RegimeLabel: the volatility regime of the series. The sample standard deviation of the last
// `vol period` log returns is compared with the median of its own last `lookback` values (the
// current one included): +1 when above (a high-volatility regime), -1 when below (a calm one),
// 0 when equal. Only closes above 0 are accepted; any other close is skipped like a non-finite
// one.
#include <vector>

#include "core/log_return_state.hpp"
#include "core/quantile.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class RegimeLabel final : public CloseSeries<RegimeLabel> {
 public:
  RegimeLabel(std::size_t vol_period, std::size_t lookback)
      : returns_(vol_period), vols_(lookback), scratch_(bounded_scratch(lookback)) {}

  std::optional<double> step(double x) {
    if (!positive_close(x)) return std::nullopt;
    const std::optional<double> r = prev_.push(x);
    if (!r) return std::nullopt;
    returns_.push(*r);
    if (!returns_.full()) return std::nullopt;
    const double vol = sample_stddev(returns_.moments(), returns_.size());
    vols_.push(vol);
    if (!vols_.full()) return std::nullopt;
    const double med = median_sorted(sorted_copy(vols_, scratch_));
    if (vol > med) return 1.0;
    if (vol < med) return -1.0;
    return 0.0;
  }
  std::size_t warmup() const override { return returns_.window().capacity() + vols_.capacity(); }

 private:
  LogReturnState prev_;
  MovingMoments returns_;
  Window<double> vols_;
  std::vector<double> scratch_;
};

}  // namespace

Built make_regime_label(Count vol_period, Count lookback) {
  QUORVA_CHECK(check_period(vol_period));
  if (vol_period < 2) {
    return Err{IndicatorError::invalid_period("regime label needs vol_period >= 2")};
  }
  QUORVA_CHECK(check_period(lookback));
  if (lookback < 2) {
    return Err{IndicatorError::invalid_period("regime label needs lookback >= 2")};
  }
  return make<RegimeLabel>(vol_period, lookback);
}

}  // namespace quorva::indicators
