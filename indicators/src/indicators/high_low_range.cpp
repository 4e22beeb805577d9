// HighLowRange: (h - l) / c of every valid bar; 0 when c = 0.
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class HighLowRange final : public BarSeries<HighLowRange> {
 public:
  std::optional<double> step(const Candle& bar) {
    if (bar.close == 0.0) return 0.0;
    return (bar.high - bar.low) / bar.close;
  }
  std::size_t warmup() const override { return 1; }
};

}  // namespace

Built make_high_low_range() { return make<HighLowRange>(); }

}  // namespace quorva::indicators
