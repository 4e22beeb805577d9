// NewHighsNewLows: members at a new high - members at a new low, per cross-section.
#include "core/breadth_counts.hpp"
#include "core/feed_series.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class NewHighsNewLows final : public SectionSeries<NewHighsNewLows> {
 public:
  std::optional<double> step(const CrossSection& s) {
    const BreadthCounts b = breadth_counts(s);
    return b.new_highs - b.new_lows;
  }
  std::size_t warmup() const override { return 1; }
};

}  // namespace

Built make_new_highs_new_lows() { return make<NewHighsNewLows>(); }

}  // namespace quorva::indicators
