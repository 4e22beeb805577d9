// VolatilityOfVolatility: the sample standard deviation of the last w2 values of a rolling
// volatility, itself the sample standard deviation of the last w1 close-to-close log returns.
// Only closes above 0 are accepted; any other close is skipped like a non-finite one.
#include "core/log_return_state.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class VolatilityOfVolatility final : public CloseSeries<VolatilityOfVolatility> {
 public:
  VolatilityOfVolatility(std::size_t w1, std::size_t w2) : returns_(w1), vols_(w2) {}

  std::optional<double> step(double x) {
    if (!positive_close(x)) return std::nullopt;
    const std::optional<double> r = prev_.push(x);
    if (!r) return std::nullopt;
    returns_.push(*r);
    if (!returns_.full()) return std::nullopt;
    vols_.push(sample_stddev(returns_.moments(), returns_.size()));
    if (!vols_.full()) return std::nullopt;
    return sample_stddev(vols_.moments(), vols_.size());
  }
  std::size_t warmup() const override {
    return returns_.window().capacity() + vols_.window().capacity();
  }

 private:
  LogReturnState prev_;
  MovingMoments returns_;
  MovingMoments vols_;
};

constexpr std::string_view kWindows = "vol-of-vol windows must both be >= 2";

}  // namespace

Built make_volatility_of_volatility(Count return_window, Count volatility_window) {
  QUORVA_CHECK(check_period(return_window));
  if (return_window < 2) return Err{IndicatorError::invalid_period(kWindows)};
  QUORVA_CHECK(check_period(volatility_window));
  if (volatility_window < 2) return Err{IndicatorError::invalid_period(kWindows)};
  return make<VolatilityOfVolatility>(return_window, volatility_window);
}

}  // namespace quorva::indicators
