// DemarkPivots: X weights the low twice on a falling bar (o > c), the high twice on a rising
// bar and the close twice on an unchanged one; pp = X / 4, r1 = X / 2 - l, s1 = X / 2 - h.
#include <array>

#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class DemarkPivots final : public BarSeries<DemarkPivots> {
 public:
  std::optional<double> step(const Candle& bar) {
    const double o = bar.open, h = bar.high, l = bar.low, c = bar.close;
    double x = h + l + 2.0 * c;
    if (o > c) {
      x = h + 2.0 * l + c;
    } else if (o < c) {
      x = 2.0 * h + l + c;
    }
    outs_[0].value = x * 0.25;
    outs_[1].value = x / 2.0 - l;
    outs_[2].value = x / 2.0 - h;
    return outs_[0].value;
  }

  std::size_t warmup() const override { return 1; }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  std::array<Output, 3> outs_{{{"pp", 0.0}, {"r1", 0.0}, {"s1", 0.0}}};
};

}  // namespace

Built make_demark_pivots() { return make<DemarkPivots>(); }

}  // namespace quorva::indicators
