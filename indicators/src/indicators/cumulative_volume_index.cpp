// CumulativeVolumeIndex: the running total of (up volume - down volume) / total volume, the total
// floored at the smallest positive normal double (a cross-section without volume adds 0).
#include <algorithm>

#include "core/breadth_counts.hpp"
#include "core/feed_series.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class CumulativeVolumeIndex final : public SectionSeries<CumulativeVolumeIndex> {
 public:
  std::optional<double> step(const CrossSection& s) {
    const BreadthCounts b = breadth_counts(s);
    total_ = total_ + (b.up_volume - b.down_volume) / std::max(b.total_volume, kSmallestNormal);
    return total_;
  }
  std::size_t warmup() const override { return 1; }

 private:
  static constexpr double kSmallestNormal = 2.2250738585072014e-308;
  double total_ = 0.0;
};

}  // namespace

Built make_cumulative_volume_index() { return make<CumulativeVolumeIndex>(); }

}  // namespace quorva::indicators
