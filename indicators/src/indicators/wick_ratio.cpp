// WickRatio: (upper wick - lower wick) / (h - l) of every valid bar, the upper wick being
// h - max(o, c) and the lower min(o, c) - l; 0 when h - l = 0.
#include <algorithm>

#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class WickRatio final : public BarSeries<WickRatio> {
 public:
  std::optional<double> step(const Candle& bar) {
    const double range = bar.high - bar.low;
    if (range == 0.0) return 0.0;
    const double upper = bar.high - std::max(bar.open, bar.close);
    const double lower = std::min(bar.open, bar.close) - bar.low;
    return (upper - lower) / range;
  }
  std::size_t warmup() const override { return 1; }
};

}  // namespace

Built make_wick_ratio() { return make<WickRatio>(); }

}  // namespace quorva::indicators
