// EstimatedLeverageRatio: open interest over the positioned size, open_interest / (long + short); 0
// unless that size is positive.
#include "core/feed_series.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class EstimatedLeverageRatio final : public DerivsSeries<EstimatedLeverageRatio> {
 public:
  std::optional<double> step(const DerivativesTick& t) {
    const double s = t.long_size + t.short_size;
    return s > 0.0 ? t.open_interest / s : 0.0;
  }
  std::size_t warmup() const override { return 1; }
};

}  // namespace

Built make_estimated_leverage_ratio() { return make<EstimatedLeverageRatio>(); }

}  // namespace quorva::indicators
