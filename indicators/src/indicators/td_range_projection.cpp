// TdRangeProjection: the next bar's projected range. X = 2h + l + c after an up bar (c > o),
// h + 2l + c after a down bar, h + l + 2c after a doji; projected high = X / 2 - l, projected low
// = X / 2 - h. Every valid bar yields; the value and high are the projected high, low the low.
#include <array>

#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class TdRangeProjection final : public BarSeries<TdRangeProjection> {
 public:
  std::optional<double> step(const Candle& bar) {
    const double h = bar.high;
    const double l = bar.low;
    const double c = bar.close;
    double x;
    if (c > bar.open) {
      x = 2.0 * h + l + c;
    } else if (c < bar.open) {
      x = h + 2.0 * l + c;
    } else {
      x = h + l + 2.0 * c;
    }
    outs_[0].value = x / 2.0 - l;
    outs_[1].value = x / 2.0 - h;
    return outs_[0].value;
  }
  std::span<const Output> outputs() const override { return outs_; }
  std::size_t warmup() const override { return 1; }

 private:
  std::array<Output, 2> outs_{{{"high", 0.0}, {"low", 0.0}}};
};

}  // namespace

Built make_td_range_projection() { return make<TdRangeProjection>(); }

}  // namespace quorva::indicators
