// CentralPivotRange: the pivot (h + l + c) / 3, the bar midpoint m and its reflection
// 2 pivot - m; "tc" is the larger of the two, "bc" the smaller.
#include <algorithm>
#include <array>

#include "core/order_stats.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class CentralPivotRange final : public BarSeries<CentralPivotRange> {
 public:
  std::optional<double> step(const Candle& bar) {
    const double h = bar.high, l = bar.low, c = bar.close;
    const double pivot = (h + l + c) / 3.0;
    const double m = midpoint(h, l);
    const double t = 2.0 * pivot - m;
    outs_[0].value = pivot;
    outs_[1].value = std::max(t, m);
    outs_[2].value = std::min(t, m);
    return outs_[0].value;
  }

  std::size_t warmup() const override { return 1; }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  std::array<Output, 3> outs_{{{"pivot", 0.0}, {"tc", 0.0}, {"bc", 0.0}}};
};

}  // namespace

Built make_central_pivot_range() { return make<CentralPivotRange>(); }

}  // namespace quorva::indicators
