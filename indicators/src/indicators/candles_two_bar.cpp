// Two-bar candlestick patterns (bar 1 the previous valid bar, bar 2 the current one). Holds
// Engulfing, Harami, HaramiCross, Tweezer, Kicking, KickingByLength, Counterattack, DojiStar,
// SeparatingLines, PiercingDarkCloud, MatchingLow, HomingPigeon, Thrusting, OnNeck, InNeck.
#include <algorithm>
#include <cmath>

#include "core/candle_shape.hpp"

namespace quorva::indicators {

namespace {

using candles::Bar;
using candles::Bars;
using candles::Pattern;

// Engulfing scores +1 when a black first bar (open above close) is followed by a white bar whose
// open and close reach past both ends of the first bar's body, and -1 for the mirror case; equal
// prices at either end still count.
class Engulfing final : public Pattern<Engulfing, 2> {
 public:
  static double classify(const Bars<2>& b) {
    const Bar& b1 = b[0];
    const Bar& b2 = b[1];
    // A first bar with no body has no colour and returns 0. So does a second body that is not
    // strictly larger in absolute size.
    if (b1.body() == 0.0 || b1.abs_body() >= b2.abs_body()) return 0.0;
    // Example: b1 o=10 c=8, b2 o=7.5 c=10.5 gives body sizes 2 > 3? No, 2 < 3 passes the size
    // test, then 10.5 >= 10 and 7.5 <= 8 give +1.
    if (b1.o > b1.c && b2.c > b2.o && b2.c >= b1.o && b2.o <= b1.c) return 1.0;
    if (b1.c > b1.o && b2.c < b2.o && b2.o >= b1.c && b2.c <= b1.o) return -1.0;
    return 0.0;
  }
};

class Harami final : public Pattern<Harami, 2> {
 public:
  static double classify(const Bars<2>& b) {
    const Bar& b1 = b[0];
    const Bar& b2 = b[1];
    // Both bodies must be non-zero and the second strictly smaller, so two bars with equal bodies
    // never score.
    if (b1.body() == 0.0 || b2.body() == 0.0 || !(b2.abs_body() < b1.abs_body())) return 0.0;
    // Example: b1 o=10 c=6, b2 o=7 c=9 gives 9 <= 10, 7 >= 6 and 2 < 4, so the result is +1. The
    // second body may touch the first body's ends.
    if (b1.o > b1.c && b2.c > b2.o && b2.c <= b1.o && b2.o >= b1.c) return 1.0;
    if (b1.c > b1.o && b2.c < b2.o && b2.o <= b1.c && b2.c >= b1.o) return -1.0;
    return 0.0;
  }
};

// A doji inside the body of a bar that is not one; the first bar's colour gives the sign (a
// black first bar is bullish).
class HaramiCross final : public Pattern<HaramiCross, 2> {
 public:
  static double classify(const Bars<2>& b) {
    const Bar& b1 = b[0];
    const Bar& b2 = b[1];
    const double lo = b1.bottom();
    const double hi = b1.top();
    const bool inside = b2.o >= lo && b2.o <= hi && b2.c >= lo && b2.c <= hi;
    const double r1 = b1.range();
    // A first bar with zero range passes this test. Otherwise its body must exceed a tenth of its
    // range: range 4 needs a body above 0.4.
    const bool first_not_doji = r1 <= 0.0 || b1.abs_body() > 0.1 * r1;
    if (!(inside && first_not_doji && candles::doji(b2))) return 0.0;
    // A first bar whose close equals its open falls to -1.
    return b1.c < b1.o ? 1.0 : -1.0;
  }
};

// Matching lows (tested first) or matching highs, within a thousandth of the price.
class Tweezer final : public Pattern<Tweezer, 2> {
 public:
  static double classify(const Bars<2>& b) {
    // Lows are tested before highs, so a pair whose lows and highs both match scores +1. Neither
    // colour nor body size is looked at.
    if (candles::nearly_equal(b[1].l, b[0].l)) return 1.0;
    if (candles::nearly_equal(b[1].h, b[0].h)) return -1.0;
    return 0.0;
  }
};

// Two near-marubozu bars of opposite colours with a gap between them: +1 for black then white
// gapping up, -1 for white then black gapping down, 0 otherwise.
double kicking_direction(const Bar& b1, const Bar& b2) {
  const double r1 = b1.range();
  const double r2 = b2.range();
  // Both ranges must be positive and both bodies must pass candles::long_body at 0.95 before
  // colour or gap is considered.
  if (!(r1 > 0.0 && candles::long_body(b1, 0.95) && r2 > 0.0 && candles::long_body(b2, 0.95))) {
    return 0.0;
  }
  // Colour and gap direction must agree. A black-then-white pair that gaps down, or a
  // white-then-black pair that gaps up, returns 0.
  if (b1.c < b1.o && b2.o < b2.c && candles::gap_up(b1, b2)) return 1.0;
  if (b1.o < b1.c && b2.c < b2.o && candles::gap_down(b1, b2)) return -1.0;
  return 0.0;
}

class Kicking final : public Pattern<Kicking, 2> {
 public:
  static double classify(const Bars<2>& b) { return kicking_direction(b[0], b[1]); }
};

// The kicking configurations, signed by the colour of the longer body; equal bodies take the
// colour of the first bar.
class KickingByLength final : public Pattern<KickingByLength, 2> {
 public:
  static double classify(const Bars<2>& b) {
    // Only the yes/no of the kicking test is used here; its direction is discarded.
    if (kicking_direction(b[0], b[1]) == 0.0) return 0.0;
    // The strict > sends ties to b[0]. The result follows the sign of the longer body rather than
    // the gap, so a bullish kick whose first body is longer and negative returns -1.
    const Bar& longer = b[1].abs_body() > b[0].abs_body() ? b[1] : b[0];
    return candles::sign_of(longer.body());
  }
};

class Counterattack final : public Pattern<Counterattack, 2> {
 public:
  static double classify(const Bars<2>& b) {
    const Bar& b1 = b[0];
    const Bar& b2 = b[1];
    // The tolerance is 5% of the two bars' average range. With ranges 4 and 6 the closes must lie
    // within 0.25 of each other.
    const bool shape = candles::long_body(b1, 0.5) && candles::long_body(b2, 0.5) &&
                       std::fabs(b2.c - b1.c) <= (b1.range() + b2.range()) * 0.05 * 0.5;
    if (!shape) return 0.0;
    // The bodies must have opposite signs. Equal closes alone are not enough.
    if (b2.body() > 0.0 && b1.body() < 0.0) return 1.0;
    if (b2.body() < 0.0 && b1.body() > 0.0) return -1.0;
    return 0.0;
  }
};

class DojiStar final : public Pattern<DojiStar, 2> {
 public:
  static double classify(const Bars<2>& b) {
    const Bar& b1 = b[0];
    const Bar& b2 = b[1];
    // Positive ranges are required, and the first bar must pass long_body at 0.5 while the second
    // passes small_body at 0.1.
    if (!(b1.range() > 0.0 && b2.range() > 0.0 && candles::long_body(b1, 0.5) &&
          candles::small_body(b2, 0.1))) {
      return 0.0;
    }
    // Example: b1 o=10 c=6, b2 o=5.5 c=5.6 puts the star's body top 5.6 below the close 6 after a
    // negative first body, so the result is +1.
    if (b2.top() < b1.c && b1.body() < 0.0) return 1.0;
    if (b2.bottom() > b1.c && b1.body() > 0.0) return -1.0;
    return 0.0;
  }
};

class SeparatingLines final : public Pattern<SeparatingLines, 2> {
 public:
  static double classify(const Bars<2>& b) {
    const Bar& b1 = b[0];
    const Bar& b2 = b[1];
    const double r1 = b1.range();
    const double r2 = b2.range();
    // The opens must lie within 5% of the first bar's range of each other. With r1=4 they may
    // differ by at most 0.2.
    if (!(r1 > 0.0 && r2 > 0.0 && std::fabs(b2.o - b1.o) <= 0.05 * r1 &&
          candles::long_body(b2, 0.5))) {
      return 0.0;
    }
    // The second bar must open within 5% of its own range of its low, so it has almost no lower
    // shadow. The mirror case requires an open near its high.
    if (b2.o - b2.l <= 0.05 * r2 && b2.body() > 0.0 && b1.o > b1.c) return 1.0;
    if (b2.h - b2.o <= 0.05 * r2 && b2.body() < 0.0 && b1.o < b1.c) return -1.0;
    return 0.0;
  }
};

class PiercingDarkCloud final : public Pattern<PiercingDarkCloud, 2> {
 public:
  static double classify(const Bars<2>& b) {
    const Bar& b1 = b[0];
    const Bar& b2 = b[1];
    // For +1, a black first bar is followed by a white bar that opens below b1's low and closes
    // strictly between b1.mid() and b1's open. For -1, the white-then-black case opens above b1's
    // high and closes between b1's open and b1.mid().
    if (b1.c < b1.o && b2.o < b2.c && b2.o < b1.l && b2.c > b1.mid() && b2.c < b1.o) return 1.0;
    if (b1.o < b1.c && b2.c < b2.o && b2.o > b1.h && b2.c > b1.o && b2.c < b1.mid()) return -1.0;
    return 0.0;
  }
};

class MatchingLow final : public Pattern<MatchingLow, 2> {
 public:
  static double classify(const Bars<2>& b) {
    const Bar& b1 = b[0];
    const Bar& b2 = b[1];
    const bool both_black = b1.o > b1.c && b2.o > b2.c;
    // The closes must match within 5% of the midpoint of the two ranges. Ranges 2 and 4 allow
    // 0.15. The pattern returns only +1 or 0.
    return both_black && std::fabs(b2.c - b1.c) <= 0.05 * midpoint(b1.range(), b2.range()) ? 1.0
                                                                                           : 0.0;
  }
};

class HomingPigeon final : public Pattern<HomingPigeon, 2> {
 public:
  static double classify(const Bars<2>& b) {
    const Bar& b1 = b[0];
    const Bar& b2 = b[1];
    // Example: b1 o=10 c=6, b2 o=9 c=7 has the second body inside the first and strictly shorter
    // (2 < 4), so the result is +1. Equal bodies return 0.
    return b1.o > b1.c && b2.o > b2.c && b2.c >= b1.c && b2.o <= b1.o && b1.o - b1.c > b2.o - b2.c
               ? 1.0
               : 0.0;
  }
};

// The shared opening of Thrusting, OnNeck and InNeck: a long black bar, then a white bar that
// opens below its low.
bool long_black_then_white_below(const Bar& b1, const Bar& b2) {
  const double r1 = b1.range();
  // A zero range returns false before any other test. The black body must cover at least half the
  // range, and the second bar's open must lie strictly below b1's low.
  return r1 > 0.0 && b1.c < b1.o && b1.o - b1.c >= 0.5 * r1 && b2.o < b2.c && b2.o < b1.l;
}

class Thrusting final : public Pattern<Thrusting, 2> {
 public:
  static double classify(const Bars<2>& b) {
    const Bar& b1 = b[0];
    const Bar& b2 = b[1];
    // The second bar closes more than a tenth of b1's body above b1's close and below b1.mid().
    // With b1 o=10 c=6, it must close above 6.4. Only -1 or 0 is returned.
    return long_black_then_white_below(b1, b2) && b2.c > b1.c + 0.1 * (b1.o - b1.c) &&
                   b2.c < b1.mid()
               ? -1.0
               : 0.0;
  }
};

class OnNeck final : public Pattern<OnNeck, 2> {
 public:
  static double classify(const Bars<2>& b) {
    const Bar& b1 = b[0];
    const Bar& b2 = b[1];
    // The second bar's close must lie within 5% of b1's range of b1's low. With r1=5 the tolerance
    // is 0.25.
    return long_black_then_white_below(b1, b2) && std::fabs(b2.c - b1.l) <= 0.05 * b1.range() ? -1.0
                                                                                              : 0.0;
  }
};

class InNeck final : public Pattern<InNeck, 2> {
 public:
  static double classify(const Bars<2>& b) {
    const Bar& b1 = b[0];
    const Bar& b2 = b[1];
    // The second bar closes from b1's close up to a tenth of b1's body above it, both ends
    // included. With b1 o=10 c=6 that band is [6, 6.4], which begins exactly where Thrusting's
    // band ends.
    return long_black_then_white_below(b1, b2) && b2.c >= b1.c && b2.c <= b1.c + 0.1 * (b1.o - b1.c)
               ? -1.0
               : 0.0;
  }
};

}  // namespace

// Each factory hands one pattern class to make<>, and none takes a parameter.
Built make_engulfing() { return make<Engulfing>(); }
Built make_harami() { return make<Harami>(); }
Built make_harami_cross() { return make<HaramiCross>(); }
Built make_tweezer() { return make<Tweezer>(); }
Built make_kicking() { return make<Kicking>(); }
Built make_kicking_by_length() { return make<KickingByLength>(); }
Built make_counterattack() { return make<Counterattack>(); }
Built make_doji_star() { return make<DojiStar>(); }
Built make_separating_lines() { return make<SeparatingLines>(); }
Built make_piercing_dark_cloud() { return make<PiercingDarkCloud>(); }
Built make_matching_low() { return make<MatchingLow>(); }
Built make_homing_pigeon() { return make<HomingPigeon>(); }
Built make_thrusting() { return make<Thrusting>(); }
Built make_on_neck() { return make<OnNeck>(); }
Built make_in_neck() { return make<InNeck>(); }

}  // namespace quorva::indicators
