// FundingImpliedApr: the funding rate annualised, funding_rate * intervals per year.
#include <cmath>

#include "core/feed_series.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class FundingImpliedApr final : public DerivsSeries<FundingImpliedApr> {
 public:
  explicit FundingImpliedApr(double intervals) : intervals_(intervals) {}

  // Example: a funding rate of 0.0001 with 1095 intervals gives 0.1095.
  std::optional<double> step(const DerivativesTick& t) { return t.funding_rate * intervals_; }
  std::size_t warmup() const override { return 1; }

 private:
  double intervals_;
};

}  // namespace

Built make_funding_implied_apr(Real intervals_per_year) {
  const double k = intervals_per_year;
  // The negated comparison also rejects NaN. Zero, negative and infinite counts are refused before
  // any series is built.
  if (!std::isfinite(k) || !(k > 0.0)) {
    return Err{IndicatorError::invalid_parameter("intervals_per_year must be finite and positive")};
  }
  return make<FundingImpliedApr>(k);
}

}  // namespace quorva::indicators
