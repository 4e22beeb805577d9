// AdvanceDecline: the running total of advancers - decliners over the cross-sections seen.
#include "core/breadth_counts.hpp"
#include "core/feed_series.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class AdvanceDecline final : public SectionSeries<AdvanceDecline> {
 public:
  std::optional<double> step(const CrossSection& s) {
    const BreadthCounts b = breadth_counts(s);
    total_ = total_ + (b.advancers - b.decliners);
    return total_;
  }
  std::size_t warmup() const override { return 1; }

 private:
  double total_ = 0.0;
};

}  // namespace

Built make_advance_decline() { return make<AdvanceDecline>(); }

}  // namespace quorva::indicators
