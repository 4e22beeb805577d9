// Four-bar candlestick patterns (bar 1 the oldest, bar 4 the current one). Holds
// ThreeLineStrike, ConcealingBabySwallow.
#include "core/candle_shape.hpp"

namespace quorva::indicators {

namespace {

using candles::Bar;
using candles::Bars;
using candles::Pattern;

// Three advancing (declining) bars wiped out by a fourth; the sign follows the three-bar run:
// +1 after three white bars, even though the fourth bar is black.
class ThreeLineStrike final : public Pattern<ThreeLineStrike, 4> {
 public:
  static double classify(const Bars<4>& b) {
    const Bar& b1 = b[0];
    const Bar& b2 = b[1];
    const Bar& b3 = b[2];
    const Bar& b4 = b[3];
    if (b1.white() && b2.white() && b3.white() && b1.o <= b2.o && b2.o <= b1.c && b1.c < b2.c &&
        b2.o <= b3.o && b3.o <= b2.c && b2.c < b3.c && b4.o > b3.c && b4.c < b4.o && b4.c < b1.o) {
      return 1.0;
    }
    if (b1.black() && b2.black() && b3.black() && b2.c < b1.c && b1.c <= b2.o && b2.o <= b1.o &&
        b3.c < b2.c && b2.c <= b3.o && b3.o <= b2.o && b4.o < b3.c && b4.c > b4.o && b4.c > b1.o) {
      return -1.0;
    }
    return 0.0;
  }
};

// A black bar with a real range and shadows of at most 5 % of it on both sides.
bool black_marubozu(const Bar& x) {
  const double r = x.range();
  return x.black() && r > 0.0 && x.h - x.o <= 0.05 * r && x.c - x.l <= 0.05 * r;
}

class ConcealingBabySwallow final : public Pattern<ConcealingBabySwallow, 4> {
 public:
  static double classify(const Bars<4>& b) {
    const Bar& b3 = b[2];
    const Bar& b4 = b[3];
    return black_marubozu(b[0]) && black_marubozu(b[1]) && b3.c < b3.o && b3.o < b[1].c &&
                   b3.h > b[1].c && b4.c < b4.o && b4.o > b3.h && b4.c < b3.l
               ? 1.0
               : 0.0;
  }
};

}  // namespace

Built make_three_line_strike() { return make<ThreeLineStrike>(); }
Built make_concealing_baby_swallow() { return make<ConcealingBabySwallow>(); }

}  // namespace quorva::indicators
