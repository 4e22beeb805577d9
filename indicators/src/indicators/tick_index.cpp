// TickIndex: advancers - decliners of each cross-section.
#include "core/breadth_counts.hpp"
#include "core/feed_series.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class TickIndex final : public SectionSeries<TickIndex> {
 public:
  // Keeps no state between calls, so each value depends only on the section passed in, and the
  // first section already yields (hence warmup 1).
  std::optional<double> step(const CrossSection& s) {
    const BreadthCounts b = breadth_counts(s);
    // For example, 30 advancers and 12 decliners give 18.
    return b.advancers - b.decliners;
  }
  std::size_t warmup() const override { return 1; }
};

}  // namespace

Built make_tick_index() { return make<TickIndex>(); }

}  // namespace quorva::indicators
