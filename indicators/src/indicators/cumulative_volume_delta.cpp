// CumulativeVolumeDelta: the running total of buy sizes minus sell sizes since the first trade.
// Steps without trades yield nothing and keep the total.
#include "core/feed_series.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class CumulativeVolumeDelta final : public PerTrade<CumulativeVolumeDelta> {
 public:
  std::optional<double> trade(const TradePrint& t) {
    total_ += signed_size(t);
    return total_;
  }
  std::size_t warmup() const override { return 1; }

 private:
  double total_ = 0.0;
};

}  // namespace

Built make_cumulative_volume_delta() { return make<CumulativeVolumeDelta>(); }

}  // namespace quorva::indicators
