// FundingRate: the tick's funding rate.
#include "core/feed_series.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class FundingRate final : public DerivsSeries<FundingRate> {
 public:
  // The rate passes through unchanged with no state kept, so every tick yields a value.
  std::optional<double> step(const DerivativesTick& t) { return t.funding_rate; }
  std::size_t warmup() const override { return 1; }
};

}  // namespace

Built make_funding_rate() { return make<FundingRate>(); }

}  // namespace quorva::indicators
