// BullishPercentIndex: the percentage of members on a point-and-figure buy signal. The flag is set
// by the market cross-section an aligned scan builds; members read from JSON never carry it.
#include "core/breadth_counts.hpp"
#include "core/feed_series.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class BullishPercentIndex final : public SectionSeries<BullishPercentIndex> {
 public:
  std::optional<double> step(const CrossSection& s) {
    const BreadthCounts b = breadth_counts(s);
    return 100.0 * b.pnf_bullish / b.n;
  }
  std::size_t warmup() const override { return 1; }
};

}  // namespace

Built make_bullish_percent_index() { return make<BullishPercentIndex>(); }

}  // namespace quorva::indicators
