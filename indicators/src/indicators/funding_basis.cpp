// FundingBasis: the basis that drives funding, (mark - index) / index.
#include "core/feed_series.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class FundingBasis final : public DerivsSeries<FundingBasis> {
 public:
  std::optional<double> step(const DerivativesTick& t) {
    return (t.mark_price - t.index_price) / t.index_price;
  }
  std::size_t warmup() const override { return 1; }
};

}  // namespace

Built make_funding_basis() { return make<FundingBasis>(); }

}  // namespace quorva::indicators
