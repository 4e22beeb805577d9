// OIWeighted: the open-interest-weighted mean mark price since the first tick,
// sum(open_interest * mark) / sum(open_interest); the tick's mark price while the weights sum to 0.
#include "core/feed_series.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class OIWeighted final : public DerivsSeries<OIWeighted> {
 public:
  std::optional<double> step(const DerivativesTick& t) {
    weighted_ += t.open_interest * t.mark_price;
    weights_ += t.open_interest;
    return weights_ != 0.0 ? weighted_ / weights_ : t.mark_price;
  }
  std::size_t warmup() const override { return 1; }

 private:
  double weighted_ = 0.0;
  double weights_ = 0.0;
};

}  // namespace

Built make_oi_weighted() { return make<OIWeighted>(); }

}  // namespace quorva::indicators
