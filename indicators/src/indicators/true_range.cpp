// TrueRange: h - l on the first valid bar, afterwards max(h - l, |h - c1|, |l - c1|).
#include "core/true_range.hpp"

#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class TrueRange final : public BarSeries<TrueRange> {
 public:
  std::optional<double> step(const Candle& bar) { return tr_.push(bar); }
  std::size_t warmup() const override { return 1; }

 private:
  TrueRangeState tr_;
};

}  // namespace

Built make_true_range() { return make<TrueRange>(); }

}  // namespace quorva::indicators
