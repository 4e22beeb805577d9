// FundingRateZScore: the current funding rate's distance from the mean of the last `period`
// rates, in population standard deviations; 0 when the window has no spread.
#include "core/feed_series.hpp"
#include "core/series.hpp"
#include "core/shifted_moments.hpp"

namespace quorva::indicators {

namespace {

class FundingRateZScore final : public DerivsSeries<FundingRateZScore> {
 public:
  explicit FundingRateZScore(std::size_t period) : moments_(period) {}

  std::optional<double> step(const DerivativesTick& t) {
    const double f = t.funding_rate;
    moments_.push(f);
    if (!moments_.full()) return std::nullopt;
    const double var = moments_.variance();
    if (var == 0.0) return 0.0;
    return (f - moments_.mean()) / std::sqrt(var);
  }
  std::size_t warmup() const override { return moments_.window().capacity(); }

 private:
  MovingMoments moments_;
};

}  // namespace

Built make_funding_rate_z_score(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<FundingRateZScore>(period);
}

}  // namespace quorva::indicators
