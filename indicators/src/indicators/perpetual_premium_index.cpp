// PerpetualPremiumIndex: the premium of the mark price over the index, (mark - index) / index.
#include "core/feed_series.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class PerpetualPremiumIndex final : public DerivsSeries<PerpetualPremiumIndex> {
 public:
  std::optional<double> step(const DerivativesTick& t) {
    return (t.mark_price - t.index_price) / t.index_price;
  }
  std::size_t warmup() const override { return 1; }
};

}  // namespace

Built make_perpetual_premium_index() { return make<PerpetualPremiumIndex>(); }

}  // namespace quorva::indicators
