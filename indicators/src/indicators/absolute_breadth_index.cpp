// AbsoluteBreadthIndex: |advancers - decliners| of each cross-section.
#include <cmath>

#include "core/breadth_counts.hpp"
#include "core/feed_series.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class AbsoluteBreadthIndex final : public SectionSeries<AbsoluteBreadthIndex> {
 public:
  std::optional<double> step(const CrossSection& s) {
    const BreadthCounts b = breadth_counts(s);
    // The sign is dropped, so 7 advancers and 3 decliners give 4, and so do 3 and 7. Equal counts
    // give 0.
    return std::fabs(b.advancers - b.decliners);
  }
  // No state carries between cross-sections, so the first one already yields a value.
  std::size_t warmup() const override { return 1; }
};

}  // namespace

Built make_absolute_breadth_index() { return make<AbsoluteBreadthIndex>(); }

}  // namespace quorva::indicators
