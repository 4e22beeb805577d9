// FibonacciPivots: pp = (h + l + c) / 3 with levels 0.382, 0.618 and 1 times the range on
// either side.
#include <array>

#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class FibonacciPivots final : public BarSeries<FibonacciPivots> {
 public:
  std::optional<double> step(const Candle& bar) {
    const double h = bar.high, l = bar.low, c = bar.close;
    const double pp = (h + l + c) / 3.0;
    // Example: h = 110, l = 100 and c = 105 give pp = 105 and r = 10. That yields r1 = 108.82, r2
    // = 111.18, r3 = 115, s1 = 101.18, s2 = 98.82 and s3 = 95.
    const double r = h - l;
    outs_[0].value = pp;
    outs_[1].value = pp + 0.382 * r;
    outs_[2].value = pp + 0.618 * r;
    outs_[3].value = pp + r;
    outs_[4].value = pp - 0.382 * r;
    outs_[5].value = pp - 0.618 * r;
    outs_[6].value = pp - r;
    return outs_[0].value;
  }

  // No state is carried between bars, so each bar yields its own levels.
  std::size_t warmup() const override { return 1; }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  std::array<Output, 7> outs_{
      {{"pp", 0.0}, {"r1", 0.0}, {"r2", 0.0}, {"r3", 0.0}, {"s1", 0.0}, {"s2", 0.0}, {"s3", 0.0}}};
};

}  // namespace

Built make_fibonacci_pivots() { return make<FibonacciPivots>(); }

}  // namespace quorva::indicators
