// McClellanOscillator and McClellanSummationIndex. Each cross-section gives the net advance ratio
// r = ((A - D) / (A + D)) x 1000 (0 when A + D = 0). The first cross-section seeds both averages
// with r; afterwards fast = (r - fast) x 0.1 + fast and slow = (r - slow) x 0.05 + slow. The
// oscillator is fast - slow (0 at the first cross-section); the summation index is its running
// total.
#include "core/breadth_counts.hpp"
#include "core/feed_series.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class McClellanState {
 public:
  double push(const CrossSection& s) {
    const BreadthCounts b = breadth_counts(s);
    const double moved = b.advancers + b.decliners;
    const double r = ((b.advancers - b.decliners) / (moved == 0.0 ? 1.0 : moved)) * 1000.0;
    if (!seeded_) {
      fast_ = r;
      slow_ = r;
      seeded_ = true;
    } else {
      fast_ = (r - fast_) * 0.1 + fast_;
      slow_ = (r - slow_) * 0.05 + slow_;
    }
    return fast_ - slow_;
  }

 private:
  double fast_ = 0.0;
  double slow_ = 0.0;
  bool seeded_ = false;
};

class McClellanOscillator final : public SectionSeries<McClellanOscillator> {
 public:
  std::optional<double> step(const CrossSection& s) { return state_.push(s); }
  std::size_t warmup() const override { return 1; }

 private:
  McClellanState state_;
};

class McClellanSummationIndex final : public SectionSeries<McClellanSummationIndex> {
 public:
  std::optional<double> step(const CrossSection& s) {
    total_ = total_ + state_.push(s);
    return total_;
  }
  std::size_t warmup() const override { return 1; }

 private:
  McClellanState state_;
  double total_ = 0.0;
};

}  // namespace

Built make_mc_clellan_oscillator() { return make<McClellanOscillator>(); }

Built make_mc_clellan_summation_index() { return make<McClellanSummationIndex>(); }

}  // namespace quorva::indicators
