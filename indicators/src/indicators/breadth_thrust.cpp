// BreadthThrust: the simple average over `period` cross-sections of advancers / (advancers +
// decliners), the ratio being 0 when neither exists. Nothing is yielded before `period` ratios.
#include "core/breadth_counts.hpp"
#include "core/feed_series.hpp"
#include "core/series.hpp"
#include "core/sum_ring.hpp"

namespace quorva::indicators {

namespace {

class BreadthThrust final : public SectionSeries<BreadthThrust> {
 public:
  explicit BreadthThrust(std::size_t period) : ring_(period) {}

  std::optional<double> step(const CrossSection& s) {
    const BreadthCounts b = breadth_counts(s);
    const double moved = b.advancers + b.decliners;
    ring_.push(moved == 0.0 ? 0.0 : b.advancers / moved);
    return ring_.mean();
  }
  std::size_t warmup() const override { return ring_.period(); }

 private:
  SumRing ring_;
};

}  // namespace

Built make_breadth_thrust(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<BreadthThrust>(period);
}

}  // namespace quorva::indicators
