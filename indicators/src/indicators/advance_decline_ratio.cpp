// AdvanceDeclineRatio: advancers / decliners, the decliners taken as 1 when there are none.
#include "core/breadth_counts.hpp"
#include "core/feed_series.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class AdvanceDeclineRatio final : public SectionSeries<AdvanceDeclineRatio> {
 public:
  std::optional<double> step(const CrossSection& s) {
    const BreadthCounts b = breadth_counts(s);
    return b.advancers / (b.decliners == 0.0 ? 1.0 : b.decliners);
  }
  std::size_t warmup() const override { return 1; }
};

}  // namespace

Built make_advance_decline_ratio() { return make<AdvanceDeclineRatio>(); }

}  // namespace quorva::indicators
