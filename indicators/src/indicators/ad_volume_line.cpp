// AdVolumeLine: the running total of up volume - down volume over the cross-sections seen.
#include "core/breadth_counts.hpp"
#include "core/feed_series.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class AdVolumeLine final : public SectionSeries<AdVolumeLine> {
 public:
  std::optional<double> step(const CrossSection& s) {
    const BreadthCounts b = breadth_counts(s);
    total_ = total_ + (b.up_volume - b.down_volume);
    return total_;
  }
  std::size_t warmup() const override { return 1; }

 private:
  double total_ = 0.0;
};

}  // namespace

Built make_ad_volume_line() { return make<AdVolumeLine>(); }

}  // namespace quorva::indicators
