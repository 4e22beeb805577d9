// Three-bar candlestick patterns (bar 1 the oldest, bar 3 the current one). Holds
// ThreeSoldiersOrCrows, ThreeOutside, ThreeInside, MorningEveningStar, MorningDojiStar,
// EveningDojiStar, AbandonedBaby, Tristar, TowerTopBottom, TasukiGap, GapSideBySideWhite, Hikkake,
// HikkakeModified, UpsideGapThreeMethods, DownsideGapThreeMethods, UniqueThreeRiver,
// ThreeStarsInSouth, StickSandwich, TwoCrows, UpsideGapTwoCrows, IdenticalThreeCrows,
// AdvanceBlock, StalledPattern.
#include <algorithm>
#include <cmath>

#include "core/candle_shape.hpp"

namespace quorva::indicators {

namespace {

using candles::Bar;
using candles::Bars;
using candles::Pattern;

// Both return true only when all three bars match; rising_white_steps and the crow branch leave
// colour to these.
bool all_white(const Bars<3>& b) { return b[0].white() && b[1].white() && b[2].white(); }
bool all_black(const Bars<3>& b) { return b[0].black() && b[1].black() && b[2].black(); }

// Three rising white bars, each opening within the previous body.
bool rising_white_steps(const Bar& b1, const Bar& b2, const Bar& b3) {
  // Closes rise strictly and each open lies within the previous open-to-close span, ends included;
  // e.g. opens 10, 11, 12.5 with closes 12, 13, 14 pass.
  return b1.c < b2.c && b2.c < b3.c && b1.o <= b2.o && b2.o <= b1.c && b2.o <= b3.o && b3.o <= b2.c;
}

class ThreeSoldiersOrCrows final : public Pattern<ThreeSoldiersOrCrows, 3> {
 public:
  static double classify(const Bars<3>& b) {
    const Bar& b1 = b[0];
    const Bar& b2 = b[1];
    const Bar& b3 = b[2];
    // The -1 branch is the mirror: closes fall strictly and each open lies between the previous
    // close and open.
    if (all_white(b) && rising_white_steps(b1, b2, b3)) return 1.0;
    if (all_black(b) && b3.c < b2.c && b2.c < b1.c && b1.c <= b2.o && b2.o <= b1.o &&
        b2.c <= b3.o && b3.o <= b2.o) {
      return -1.0;
    }
    return 0.0;
  }
};

class ThreeOutside final : public Pattern<ThreeOutside, 3> {
 public:
  static double classify(const Bars<3>& b) {
    const Bar& b1 = b[0];
    const Bar& b2 = b[1];
    const Bar& b3 = b[2];
    // Bar 1 needs a nonzero body strictly smaller than bar 2's; bar 2 must then cover bar 1's
    // body, ends included, and bar 3 must close beyond bar 2's close in bar 2's direction.
    if (b1.body() == 0.0 || !(b1.abs_body() < b2.abs_body())) return 0.0;
    if (b1.c < b1.o && b2.o < b2.c && b2.o <= b1.c && b1.o <= b2.c && b3.c > b2.c && b3.c > b3.o) {
      return 1.0;
    }
    if (b1.o < b1.c && b2.c < b2.o && b2.c <= b1.o && b1.c <= b2.o && b3.c < b2.c && b3.c < b3.o) {
      return -1.0;
    }
    return 0.0;
  }
};

class ThreeInside final : public Pattern<ThreeInside, 3> {
 public:
  static double classify(const Bars<3>& b) {
    const Bar& b1 = b[0];
    const Bar& b2 = b[1];
    const Bar& b3 = b[2];
    // Here bar 2's body is the smaller one and lies within bar 1's body; bar 3 confirms by closing
    // past bar 1's open, above for +1, below for -1.
    if (b1.body() == 0.0 || b2.body() == 0.0 || !(b2.abs_body() < b1.abs_body())) return 0.0;
    if (b1.c < b1.o && b2.o < b2.c && b1.c <= b2.o && b2.c <= b1.o && b3.c > b1.o && b3.c > b3.o) {
      return 1.0;
    }
    if (b1.o < b1.c && b2.c < b2.o && b1.o <= b2.c && b2.o <= b1.c && b3.c < b1.o && b3.c < b3.o) {
      return -1.0;
    }
    return 0.0;
  }
};

// A small middle body between two larger ones of opposite colours; no gap is required.
class MorningEveningStar final : public Pattern<MorningEveningStar, 3> {
 public:
  static double classify(const Bars<3>& b) {
    const Bar& b1 = b[0];
    const Bar& b2 = b[1];
    const Bar& b3 = b[2];
    // Example bar 1 body 10 and bar 2 body 2: twice_b2 is 4, so bar 3 needs a body of at least 4
    // and a close past bar 1's mid().
    const double twice_b2 = 2.0 * b2.abs_body();
    if (b1.body() == 0.0 || b3.body() == 0.0 || !(twice_b2 <= b1.abs_body()) ||
        !(twice_b2 <= b3.abs_body())) {
      return 0.0;
    }
    if (b3.c > b3.o && b1.o > b1.c && b3.c > b1.mid()) return 1.0;
    if (b3.c < b3.o && b1.o < b1.c && b3.c < b1.mid()) return -1.0;
    return 0.0;
  }
};

class MorningDojiStar final : public Pattern<MorningDojiStar, 3> {
 public:
  static double classify(const Bars<3>& b) {
    const Bar& b1 = b[0];
    const Bar& b2 = b[1];
    const Bar& b3 = b[2];
    // Example bar 1 open 110, close 100: bar 3 must close above 103, and bar 2's top() must sit
    // below both bar 1's close and bar 3's bottom().
    const double r1 = b1.range();
    return r1 > 0.0 && b2.range() > 0.0 && b1.o - b1.c >= 0.5 * r1 &&
                   candles::small_body(b2, 0.1) && b2.top() < b3.bottom() && b3.o < b3.c &&
                   b2.top() < b1.c && b3.c > b1.c + 0.3 * (b1.o - b1.c)
               ? 1.0
               : 0.0;
  }
};

class EveningDojiStar final : public Pattern<EveningDojiStar, 3> {
 public:
  static double classify(const Bars<3>& b) {
    const Bar& b1 = b[0];
    const Bar& b2 = b[1];
    const Bar& b3 = b[2];
    // Mirror of MorningDojiStar; with bar 1 open 100, close 110, bar 3 must close below 107.
    const double r1 = b1.range();
    return r1 > 0.0 && b2.range() > 0.0 && b1.c - b1.o >= 0.5 * r1 &&
                   candles::small_body(b2, 0.1) && b3.top() < b2.bottom() && b3.c < b3.o &&
                   b1.c < b2.bottom() && b3.c < b1.c - 0.3 * (b1.c - b1.o)
               ? -1.0
               : 0.0;
  }
};

// A doji (open and close within a thousandth of the price) gapped away from both neighbours.
class AbandonedBaby final : public Pattern<AbandonedBaby, 3> {
 public:
  static double classify(const Bars<3>& b) {
    const Bar& b1 = b[0];
    const Bar& b2 = b[1];
    const Bar& b3 = b[2];
    // A non-doji middle bar rules out both directions before any gap is checked.
    if (!candles::nearly_equal(b2.c, b2.o)) return 0.0;
    if (b1.c < b1.o && candles::gap_down(b1, b2) && b3.o < b3.c && candles::gap_up(b2, b3)) {
      return 1.0;
    }
    if (b1.o < b1.c && candles::gap_up(b1, b2) && b3.c < b3.o && candles::gap_down(b2, b3)) {
      return -1.0;
    }
    return 0.0;
  }
};

// Three doji; the middle one's body midpoint below both others is bullish, above both bearish.
class Tristar final : public Pattern<Tristar, 3> {
 public:
  static double classify(const Bars<3>& b) {
    if (!(candles::doji(b[0]) && candles::doji(b[1]) && candles::doji(b[2]))) return 0.0;
    const double m1 = b[0].mid();
    const double m2 = b[1].mid();
    const double m3 = b[2].mid();
    // Equal midpoints, or a middle one between the others, give 0.
    if (m2 < m1 && m2 < m3) return 1.0;
    if (m2 > m1 && m2 > m3) return -1.0;
    return 0.0;
  }
};

class TowerTopBottom final : public Pattern<TowerTopBottom, 3> {
 public:
  static double classify(const Bars<3>& b) {
    const Bar& b1 = b[0];
    const Bar& b2 = b[1];
    const Bar& b3 = b[2];
    const double r1 = b1.range();
    const double r2 = b2.range();
    const double r3 = b3.range();
    // A middle bar with no range counts as not tall, so it passes.
    const bool tall_middle = r2 > 0.0 && b2.abs_body() / r2 > 0.3;
    if (!(r1 > 0.0 && b1.abs_body() / r1 >= 0.5 && !tall_middle && r3 > 0.0 &&
          b3.abs_body() / r3 >= 0.5)) {
      return 0.0;
    }
    // The sign follows bar 1 and bar 3 alone: bar 1 not closing above its open with bar 3 closing
    // above its own gives +1.
    if (b1.c <= b1.o && b3.o < b3.c) return 1.0;
    if (b1.c > b1.o && b3.c <= b3.o) return -1.0;
    return 0.0;
  }
};

class TasukiGap final : public Pattern<TasukiGap, 3> {
 public:
  static double classify(const Bars<3>& b) {
    const Bar& b1 = b[0];
    const Bar& b2 = b[1];
    const Bar& b3 = b[2];
    // Bullish: two rising bars with a gap between bar 1's close and bar 2's open, then a falling
    // bar opening inside bar 2's body and closing inside that gap, all bounds strict; the -1
    // branch mirrors it.
    if (b1.c > b1.o && b2.c > b2.o && b2.o > b1.c && b3.c < b3.o && b2.o < b3.o && b3.o < b2.c &&
        b1.c < b3.c && b3.c < b2.o) {
      return 1.0;
    }
    if (b1.o > b1.c && b2.o > b2.c && b2.o < b1.c && b3.c > b3.o && b2.c < b3.o && b3.o < b2.o &&
        b2.o < b3.c && b3.c < b1.c) {
      return -1.0;
    }
    return 0.0;
  }
};

class GapSideBySideWhite final : public Pattern<GapSideBySideWhite, 3> {
 public:
  static double classify(const Bars<3>& b) {
    const Bar& b1 = b[0];
    const Bar& b2 = b[1];
    const Bar& b3 = b[2];
    const double r2 = b2.range();
    const double body2 = b2.c - b2.o;
    const double body3 = b3.c - b3.o;
    // Example bar 2 open 100, range 10: bar 3 must open between 99 and 101, and neither rising
    // body may exceed twice the other.
    if (!(r2 > 0.0 && b2.o < b2.c && b3.o < b3.c && std::fabs(b3.o - b2.o) <= 0.1 * r2 &&
          body2 <= 2.0 * body3 && body3 <= 2.0 * body2)) {
      return 0.0;
    }
    // The sign comes only from the gap between bar 1 and bar 2; with no gap the result is 0.
    if (b1.top() < b2.bottom()) return 1.0;
    if (b2.top() < b1.bottom()) return -1.0;
    return 0.0;
  }
};

// An inside bar (bar 2 within bar 1) followed by a break out of it: +1 when bar 3 makes a lower
// high and a lower low, -1 when it makes a higher high and a higher low.
double hikkake_direction(const Bar& b1, const Bar& b2, const Bar& b3) {
  // Bar 2 must be strictly inside bar 1; a bar 3 that breaks only one side of bar 2 gives 0.
  if (!(b2.h < b1.h && b2.l > b1.l)) return 0.0;
  if (b3.h < b2.h && b3.l < b2.l) return 1.0;
  if (b3.h > b2.h && b3.l > b2.l) return -1.0;
  return 0.0;
}

class Hikkake final : public Pattern<Hikkake, 3> {
 public:
  static double classify(const Bars<3>& b) { return hikkake_direction(b[0], b[1], b[2]); }
};

// Hikkake whose third bar closes back inside the inside bar's range on the breakout side.
class HikkakeModified final : public Pattern<HikkakeModified, 3> {
 public:
  static double classify(const Bars<3>& b) {
    const double d = hikkake_direction(b[0], b[1], b[2]);
    // Example bar 2 low 95: after a downside break, a bar 3 closing at 96 keeps +1, one closing at
    // 94 gives 0.
    if (d > 0.0 && b[2].c > b[1].l) return 1.0;
    if (d < 0.0 && b[2].c < b[1].h) return -1.0;
    return 0.0;
  }
};

class UpsideGapThreeMethods final : public Pattern<UpsideGapThreeMethods, 3> {
 public:
  static double classify(const Bars<3>& b) {
    const Bar& b1 = b[0];
    const Bar& b2 = b[1];
    const Bar& b3 = b[2];
    // Two rising bars gapped apart (bar 2 opens above bar 1's close), then a falling bar opening
    // inside bar 2's body and closing inside bar 1's body, bounds strict.
    return b1.o < b1.c && b2.o < b2.c && b1.c < b2.o && b3.c < b3.o && b1.o < b3.c && b3.c < b1.c &&
                   b2.o < b3.o && b3.o < b2.c
               ? 1.0
               : 0.0;
  }
};

class DownsideGapThreeMethods final : public Pattern<DownsideGapThreeMethods, 3> {
 public:
  static double classify(const Bars<3>& b) {
    const Bar& b1 = b[0];
    const Bar& b2 = b[1];
    const Bar& b3 = b[2];
    // The mirror with falling bars; it yields only -1.
    return b1.c < b1.o && b2.c < b2.o && b2.o < b1.c && b3.o < b3.c && b1.c < b3.c && b3.c < b1.o &&
                   b2.c < b3.o && b3.o < b2.o
               ? -1.0
               : 0.0;
  }
};

class UniqueThreeRiver final : public Pattern<UniqueThreeRiver, 3> {
 public:
  static double classify(const Bars<3>& b) {
    const Bar& b1 = b[0];
    const Bar& b2 = b[1];
    const Bar& b3 = b[2];
    // Bar 2's body lies within bar 1's but its low undercuts bar 1's; bar 3 rises with a body of
    // at most 30 % of its range and a high no higher than bar 2's close.
    return b1.c < b1.o && b1.o - b1.c >= 0.5 * b1.range() && b2.c < b2.o && b2.o <= b1.o &&
                   b1.c <= b2.c && b2.l < b1.l && b3.o < b3.c && b3.c - b3.o <= 0.3 * b3.range() &&
                   b3.h <= b2.c
               ? 1.0
               : 0.0;
  }
};

class ThreeStarsInSouth final : public Pattern<ThreeStarsInSouth, 3> {
 public:
  static double classify(const Bars<3>& b) {
    const Bar& b1 = b[0];
    const Bar& b2 = b[1];
    const Bar& b3 = b[2];
    // The third bar is a black marubozu within a thousandth of its price.
    const double t = 0.001 * std::max(std::fabs(b3.h), std::fabs(b3.l));
    // Bar 1's lower shadow is at least its body; bar 2 opens within bar 1's body, closes higher,
    // keeps a higher low and a smaller body; bar 3 lies strictly inside bar 2's range.
    return b1.c < b1.o && b1.o - b1.c <= b1.c - b1.l && b2.c < b2.o && b1.c <= b2.o &&
                   b2.o <= b1.o && b1.c < b2.c && b1.l < b2.l && b2.o - b2.c < b1.o - b1.c &&
                   b2.l < b3.l && b3.h < b2.h && b3.c < b3.o && b3.c - b3.l <= t && b3.h - b3.o <= t
               ? 1.0
               : 0.0;
  }
};

class StickSandwich final : public Pattern<StickSandwich, 3> {
 public:
  static double classify(const Bars<3>& b) {
    const Bar& b1 = b[0];
    const Bar& b2 = b[1];
    const Bar& b3 = b[2];
    // Example bar 1 range 10, close 100: bar 3 must close within 99 to 101, and bar 2's low must
    // be above 100.
    return b1.c < b1.o && b2.o < b2.c && b3.c < b3.o && b1.c < b2.l &&
                   std::fabs(b3.c - b1.c) <= 0.1 * b1.range()
               ? 1.0
               : 0.0;
  }
};

class TwoCrows final : public Pattern<TwoCrows, 3> {
 public:
  static double classify(const Bars<3>& b) {
    const Bar& b1 = b[0];
    const Bar& b2 = b[1];
    const Bar& b3 = b[2];
    // Bar 2 falls but closes above bar 1's close; bar 3 opens strictly inside bar 2's body and
    // closes strictly inside bar 1's body.
    return b1.c > b1.o && b2.o > b2.c && b2.c > b1.c && b2.c < b3.o && b3.o < b2.o && b1.o < b3.c &&
                   b3.c < b1.c && b3.o > b3.c
               ? -1.0
               : 0.0;
  }
};

class UpsideGapTwoCrows final : public Pattern<UpsideGapTwoCrows, 3> {
 public:
  static double classify(const Bars<3>& b) {
    const Bar& b1 = b[0];
    const Bar& b2 = b[1];
    const Bar& b3 = b[2];
    // Unlike TwoCrows, bar 3 opens above bar 2's open and closes below bar 2's close, so its body
    // spans bar 2's, yet it stays above bar 1's close.
    return b1.c > b1.o && b2.o > b2.c && b2.c > b1.c && b3.o > b2.o && b1.c < b3.c && b3.c < b2.c &&
                   b3.o > b3.c
               ? -1.0
               : 0.0;
  }
};

class IdenticalThreeCrows final : public Pattern<IdenticalThreeCrows, 3> {
 public:
  static double classify(const Bars<3>& b) {
    const Bar& b1 = b[0];
    const Bar& b2 = b[1];
    const Bar& b3 = b[2];
    // Each open must be nearly_equal to the previous close, the same test AbandonedBaby uses for
    // its doji.
    return all_black(b) && b3.c < b2.c && b2.c < b1.c && candles::nearly_equal(b2.o, b1.c) &&
                   candles::nearly_equal(b3.o, b2.c)
               ? -1.0
               : 0.0;
  }
};

// Three white soldiers whose bodies shrink while the last upper shadow grows.
class AdvanceBlock final : public Pattern<AdvanceBlock, 3> {
 public:
  static double classify(const Bars<3>& b) {
    const Bar& b1 = b[0];
    const Bar& b2 = b[1];
    const Bar& b3 = b[2];
    const double body1 = b1.c - b1.o;
    const double body2 = b2.c - b2.o;
    const double body3 = b3.c - b3.o;
    // Example bodies 5, 3 and 1 shrink as required; bar 3 also needs a nonzero upper shadow above
    // its close at least as long as bar 2's.
    return all_white(b) && rising_white_steps(b1, b2, b3) && body1 > body2 && body2 > body3 &&
                   b3.h - b3.c > 0.0 && b3.h - b3.c >= b2.h - b2.c
               ? -1.0
               : 0.0;
  }
};

class StalledPattern final : public Pattern<StalledPattern, 3> {
 public:
  static double classify(const Bars<3>& b) {
    const Bar& b1 = b[0];
    const Bar& b2 = b[1];
    const Bar& b3 = b[2];
    const double r1 = b1.range();
    const double r2 = b2.range();
    const double r3 = b3.range();
    // Opens are not bounded by rising_white_steps here; bar 3 needs only to open no lower than bar
    // 2's close minus a tenth of bar 2's range, e.g. close 110, range 10 gives at least 109.
    return r1 > 0.0 && r2 > 0.0 && r3 > 0.0 && all_white(b) && b1.c < b2.c && b2.c < b3.c &&
                   b1.c - b1.o >= 0.5 * r1 && b2.c - b2.o >= 0.5 * r2 && b3.c - b3.o <= 0.3 * r3 &&
                   b3.o >= b2.c - 0.1 * r2
               ? -1.0
               : 0.0;
  }
};

}  // namespace

// Each pattern here is built without parameters.
Built make_three_soldiers_or_crows() { return make<ThreeSoldiersOrCrows>(); }
Built make_three_outside() { return make<ThreeOutside>(); }
Built make_three_inside() { return make<ThreeInside>(); }
Built make_morning_evening_star() { return make<MorningEveningStar>(); }
Built make_morning_doji_star() { return make<MorningDojiStar>(); }
Built make_evening_doji_star() { return make<EveningDojiStar>(); }
Built make_abandoned_baby() { return make<AbandonedBaby>(); }
Built make_tristar() { return make<Tristar>(); }
Built make_tower_top_bottom() { return make<TowerTopBottom>(); }
Built make_tasuki_gap() { return make<TasukiGap>(); }
Built make_gap_side_by_side_white() { return make<GapSideBySideWhite>(); }
Built make_hikkake() { return make<Hikkake>(); }
Built make_hikkake_modified() { return make<HikkakeModified>(); }
Built make_upside_gap_three_methods() { return make<UpsideGapThreeMethods>(); }
Built make_downside_gap_three_methods() { return make<DownsideGapThreeMethods>(); }
Built make_unique_three_river() { return make<UniqueThreeRiver>(); }
Built make_three_stars_in_south() { return make<ThreeStarsInSouth>(); }
Built make_stick_sandwich() { return make<StickSandwich>(); }
Built make_two_crows() { return make<TwoCrows>(); }
Built make_upside_gap_two_crows() { return make<UpsideGapTwoCrows>(); }
Built make_identical_three_crows() { return make<IdenticalThreeCrows>(); }
Built make_advance_block() { return make<AdvanceBlock>(); }
Built make_stalled_pattern() { return make<StalledPattern>(); }

}  // namespace quorva::indicators
