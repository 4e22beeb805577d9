// UpDownVolumeRatio: up volume / down volume, the down volume floored at 1.
#include <algorithm>

#include "core/breadth_counts.hpp"
#include "core/feed_series.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class UpDownVolumeRatio final : public SectionSeries<UpDownVolumeRatio> {
 public:
  std::optional<double> step(const CrossSection& s) {
    const BreadthCounts b = breadth_counts(s);
    return b.up_volume / std::max(b.down_volume, 1.0);
  }
  std::size_t warmup() const override { return 1; }
};

}  // namespace

Built make_up_down_volume_ratio() { return make<UpDownVolumeRatio>(); }

}  // namespace quorva::indicators
