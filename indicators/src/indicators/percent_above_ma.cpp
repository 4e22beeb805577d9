// PercentAboveMa: the percentage of members above their moving average. The flag is set by the
// market cross-section an aligned scan builds; members read from JSON never carry it.
#include "core/breadth_counts.hpp"
#include "core/feed_series.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class PercentAboveMa final : public SectionSeries<PercentAboveMa> {
 public:
  std::optional<double> step(const CrossSection& s) {
    const BreadthCounts b = breadth_counts(s);
    return 100.0 * b.above_average / b.n;
  }
  std::size_t warmup() const override { return 1; }
};

}  // namespace

Built make_percent_above_ma() { return make<PercentAboveMa>(); }

}  // namespace quorva::indicators
