// BodySizePct: |c - o| / (h - l) of every valid bar, a fraction (not times 100); 0 when
// h - l = 0.
#include <cmath>

#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class BodySizePct final : public BarSeries<BodySizePct> {
 public:
  std::optional<double> step(const Candle& bar) {
    const double range = bar.high - bar.low;
    if (range == 0.0) return 0.0;
    return std::fabs(bar.close - bar.open) / range;
  }
  std::size_t warmup() const override { return 1; }
};

}  // namespace

Built make_body_size_pct() { return make<BodySizePct>(); }

}  // namespace quorva::indicators
