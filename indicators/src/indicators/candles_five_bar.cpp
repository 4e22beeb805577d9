// Five-bar candlestick patterns (bar 1 the oldest, bar 5 the current one). Holds
// RisingThreeMethods, FallingThreeMethods, MatHold, LadderBottom, Breakaway.
#include <algorithm>

#include "core/candle_shape.hpp"

namespace quorva::indicators {

namespace {

using candles::Bar;
using candles::Bars;
using candles::Pattern;

// Bars 2 to 4 have bodies shorter than `first_body` and stay within bar 1's high and low.
bool held_inside_first(const Bars<5>& b, double first_body) {
  // Indexes 1 to 3 are bars 2 to 4; bodies must be strictly shorter, while touching bar 1's high
  // or low is allowed.
  for (std::size_t i = 1; i <= 3; ++i) {
    const Bar& x = b[i];
    if (!(x.abs_body() < first_body && x.h <= b[0].h && x.l >= b[0].l)) return false;
  }
  return true;
}

// Bar 1 must close above its open by at least half its range; then a bar 5 closing above its open
// and beyond bar 1's close gives +1.
class RisingThreeMethods final : public Pattern<RisingThreeMethods, 5> {
 public:
  static double classify(const Bars<5>& b) {
    const Bar& b1 = b[0];
    const Bar& b5 = b[4];
    const double r1 = b1.range();
    const double body1 = b1.c - b1.o;
    return r1 > 0.0 && body1 >= 0.5 * r1 && held_inside_first(b, body1) && b5.o < b5.c &&
                   b5.c > b1.c
               ? 1.0
               : 0.0;
  }
};

// Mirror of RisingThreeMethods: bar 1's body is measured open minus close, and a match gives -1.
class FallingThreeMethods final : public Pattern<FallingThreeMethods, 5> {
 public:
  static double classify(const Bars<5>& b) {
    const Bar& b1 = b[0];
    const Bar& b5 = b[4];
    const double r1 = b1.range();
    const double body1 = b1.o - b1.c;
    return r1 > 0.0 && body1 >= 0.5 * r1 && held_inside_first(b, body1) && b5.c < b5.o &&
                   b5.c < b1.c
               ? -1.0
               : 0.0;
  }
};

class MatHold final : public Pattern<MatHold, 5> {
 public:
  static double classify(const Bars<5>& b) {
    const Bar& b1 = b[0];
    const Bar& b5 = b[4];
    const double r1 = b1.range();
    const double body1 = b1.c - b1.o;
    // Example bar 1 open 100, close 110, range 12: body 10 passes, half is 5, so bars 2 to 4 need
    // bodies of at most 5 and lows above 105.
    if (!(r1 > 0.0 && body1 >= 0.5 * r1)) return 0.0;
    const double half = 0.5 * body1;
    for (std::size_t i = 1; i <= 3; ++i) {
      if (!(b[i].abs_body() <= half)) return 0.0;
    }
    const double low = std::min({b[1].l, b[2].l, b[3].l});
    // Bar 5 must close above the highest high of bars 1 to 4, and bar 1's close must lie below bar
    // 2's bottom().
    const double high = std::max({b1.h, b[1].h, b[2].h, b[3].h});
    return b1.c < b[1].bottom() && low > b1.c - half && b5.o < b5.c && b5.c > high ? 1.0 : 0.0;
  }
};

// No range or body-size test: three black bars with strictly falling opens and closes, a black bar
// 4 whose high exceeds its open, and a white bar 5 opening above bar 4's open.
class LadderBottom final : public Pattern<LadderBottom, 5> {
 public:
  static double classify(const Bars<5>& b) {
    const Bar& b1 = b[0];
    const Bar& b2 = b[1];
    const Bar& b3 = b[2];
    const Bar& b4 = b[3];
    const Bar& b5 = b[4];
    return b1.black() && b2.black() && b3.black() && b1.o > b2.o && b2.o > b3.o && b1.c > b2.c &&
                   b2.c > b3.c && b4.black() && b4.h > b4.o && b5.white() && b5.o > b4.o
               ? 1.0
               : 0.0;
  }
};

class Breakaway final : public Pattern<Breakaway, 5> {
 public:
  static double classify(const Bars<5>& b) {
    const Bar& b1 = b[0];
    const Bar& b2 = b[1];
    const Bar& b3 = b[2];
    const Bar& b4 = b[3];
    const Bar& b5 = b[4];
    // Bullish branch: two falling bars with bar 2 opening below bar 1's close, bars 3 and 4
    // stepping lower in both high and low, and bar 5 rising to close inside that gap; bar 3's
    // colour is not tested.
    if (b1.c < b1.o && b2.c < b2.o && b2.o < b1.c && b3.h < b2.h && b3.l < b2.l && b4.h < b3.h &&
        b4.l < b3.l && b4.c < b4.o && b5.o < b5.c && b2.o < b5.c && b5.c < b1.c) {
      return 1.0;
    }
    if (b1.o < b1.c && b2.o < b2.c && b2.o > b1.c && b3.h > b2.h && b3.l > b2.l && b4.h > b3.h &&
        b4.l > b3.l && b4.o < b4.c && b5.c < b5.o && b1.c < b5.c && b5.c < b2.o) {
      return -1.0;
    }
    return 0.0;
  }
};

}  // namespace

// None of these patterns takes a parameter, so the factories have nothing to validate.
Built make_rising_three_methods() { return make<RisingThreeMethods>(); }
Built make_falling_three_methods() { return make<FallingThreeMethods>(); }
Built make_mat_hold() { return make<MatHold>(); }
Built make_ladder_bottom() { return make<LadderBottom>(); }
Built make_breakaway() { return make<Breakaway>(); }

}  // namespace quorva::indicators
