// ClassicPivots: floor-trader pivot levels of the current bar, pp = (h + l + c) / 3 with three
// resistances and three supports around it.
#include <array>

#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class ClassicPivots final : public BarSeries<ClassicPivots> {
 public:
  std::optional<double> step(const Candle& bar) {
    const double h = bar.high, l = bar.low, c = bar.close;
    const double pp = (h + l + c) / 3.0;
    outs_[0].value = pp;
    outs_[1].value = 2.0 * pp - l;
    outs_[2].value = pp + (h - l);
    outs_[3].value = 2.0 * (pp - l) + h;
    outs_[4].value = 2.0 * pp - h;
    outs_[5].value = pp - (h - l);
    outs_[6].value = l - 2.0 * (h - pp);
    return outs_[0].value;
  }

  std::size_t warmup() const override { return 1; }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  std::array<Output, 7> outs_{
      {{"pp", 0.0}, {"r1", 0.0}, {"r2", 0.0}, {"r3", 0.0}, {"s1", 0.0}, {"s2", 0.0}, {"s3", 0.0}}};
};

}  // namespace

Built make_classic_pivots() { return make<ClassicPivots>(); }

}  // namespace quorva::indicators
