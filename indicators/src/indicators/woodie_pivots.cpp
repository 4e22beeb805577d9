// WoodiePivots: pivot levels that weight the close twice, pp = (2c + h + l) / 4.
#include <array>

#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class WoodiePivots final : public BarSeries<WoodiePivots> {
 public:
  // Each bar's levels come from that bar alone, so no state carries over; e.g. h=12, l=8, c=11
  // gives pp 10.5, r1 13, r2 14.5, s1 9, s2 6.5.
  std::optional<double> step(const Candle& bar) {
    const double h = bar.high, l = bar.low, c = bar.close;
    const double pp = (2.0 * c + h + l) * 0.25;
    outs_[0].value = pp;
    outs_[1].value = 2.0 * pp - l;
    outs_[2].value = pp + (h - l);
    outs_[3].value = 2.0 * pp - h;
    outs_[4].value = pp - (h - l);
    // The returned value is pp; the other four levels are read through outputs().
    return outs_[0].value;
  }

  // Every bar yields, so one bar is enough.
  std::size_t warmup() const override { return 1; }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  // step() writes each level by index, so this order must match it.
  std::array<Output, 5> outs_{{{"pp", 0.0}, {"r1", 0.0}, {"r2", 0.0}, {"s1", 0.0}, {"s2", 0.0}}};
};

}  // namespace

Built make_woodie_pivots() { return make<WoodiePivots>(); }

}  // namespace quorva::indicators
