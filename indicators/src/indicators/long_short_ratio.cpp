// LongShortRatio: long positioning over short positioning; 0 when the short size is 0.
#include "core/feed_series.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class LongShortRatio final : public DerivsSeries<LongShortRatio> {
 public:
  std::optional<double> step(const DerivativesTick& t) {
    return t.short_size == 0.0 ? 0.0 : t.long_size / t.short_size;
  }
  std::size_t warmup() const override { return 1; }
};

}  // namespace

Built make_long_short_ratio() { return make<LongShortRatio>(); }

}  // namespace quorva::indicators
