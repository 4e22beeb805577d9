// Trin (the Arms index): (advancers / decliners) / (up volume / down volume), the decliners taken
// as 1 when there are none and both volumes floored at 1.
#include <algorithm>

#include "core/breadth_counts.hpp"
#include "core/feed_series.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class Trin final : public SectionSeries<Trin> {
 public:
  std::optional<double> step(const CrossSection& s) {
    const BreadthCounts b = breadth_counts(s);
    const double d = b.decliners == 0.0 ? 1.0 : b.decliners;
    return (b.advancers / d) / (std::max(b.up_volume, 1.0) / std::max(b.down_volume, 1.0));
  }
  std::size_t warmup() const override { return 1; }
};

}  // namespace

Built make_trin() { return make<Trin>(); }

}  // namespace quorva::indicators
