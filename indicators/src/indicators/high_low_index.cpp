// HighLowIndex: the simple average over `period` cross-sections of 100 x new highs / (new highs +
// new lows), the ratio being 0 when neither exists. Nothing is yielded before `period` ratios.
#include "core/breadth_counts.hpp"
#include "core/feed_series.hpp"
#include "core/series.hpp"
#include "core/sum_ring.hpp"

namespace quorva::indicators {

namespace {

class HighLowIndex final : public SectionSeries<HighLowIndex> {
 public:
  explicit HighLowIndex(std::size_t period) : ring_(period) {}

  std::optional<double> step(const CrossSection& s) {
    const BreadthCounts b = breadth_counts(s);
    const double extremes = b.new_highs + b.new_lows;
    ring_.push(extremes == 0.0 ? 0.0 : 100.0 * b.new_highs / extremes);
    return ring_.mean();
  }
  std::size_t warmup() const override { return ring_.period(); }

 private:
  SumRing ring_;
};

}  // namespace

Built make_high_low_index(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<HighLowIndex>(period);
}

}  // namespace quorva::indicators
