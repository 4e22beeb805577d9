// SignedVolume: the size of the step's last trade, negated for a sell.
#include "core/feed_series.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class SignedVolume final : public PerTrade<SignedVolume> {
 public:
  std::optional<double> trade(const TradePrint& t) { return signed_size(t); }
  std::size_t warmup() const override { return 1; }
};

}  // namespace

Built make_signed_volume() { return make<SignedVolume>(); }

}  // namespace quorva::indicators
