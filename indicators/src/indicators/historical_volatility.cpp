// HistoricalVolatility: the annualised sample standard deviation of the last `period`
// close-to-close log returns, in percent: s * sqrt(periods per year) * 100. The first close is
// only stored. Only closes above 0 are accepted (a log return needs them); any other close is
// skipped like a non-finite one.
#include <cmath>

#include "core/log_return_state.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class HistoricalVolatility final : public CloseSeries<HistoricalVolatility> {
 public:
  HistoricalVolatility(std::size_t period, std::uint64_t per_year)
      : returns_(period), annual_(std::sqrt(static_cast<double>(per_year))) {}

  std::optional<double> step(double x) {
    if (!positive_close(x)) return std::nullopt;
    const std::optional<double> r = prev_.push(x);
    if (!r) return std::nullopt;
    returns_.push(*r);
    if (!returns_.full()) return std::nullopt;
    return sample_stddev(returns_.moments(), returns_.size()) * annual_ * 100.0;
  }
  std::size_t warmup() const override { return returns_.window().capacity() + 1; }

 private:
  LogReturnState prev_;
  MovingMoments returns_;
  double annual_;
};

}  // namespace

Built make_historical_volatility(Count period, Count periods_per_year) {
  QUORVA_CHECK(check_period(period));
  if (period < 2) {
    return Err{IndicatorError::invalid_period("historical volatility period must be >= 2")};
  }
  return make<HistoricalVolatility>(period, periods_per_year);
}

}  // namespace quorva::indicators
