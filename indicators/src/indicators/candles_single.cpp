// One-bar candlestick patterns, classified from the current bar alone. Holds Doji,
// LongLeggedDoji, RickshawMan, GravestoneDoji, DragonflyDoji, Takuri, HighWave, Hammer, HangingMan,
// InvertedHammer, ShootingStar, SpinningTop, Marubozu, OpeningMarubozu, ClosingMarubozu, BeltHold.
// A bar without a range (high equal to low) forms none of them.
#include "core/candle_shape.hpp"

namespace quorva::indicators {

namespace {

using candles::Bar;
using candles::Bars;
using candles::Pattern;
using candles::small_body;

class Doji final : public Pattern<Doji, 1> {
 public:
  static double classify(const Bars<1>& b) {
    const Bar& x = b[0];
    if (!(x.range() > 0.0)) return 0.0;
    return small_body(x, 0.1) ? 1.0 : 0.0;
  }
};

class LongLeggedDoji final : public Pattern<LongLeggedDoji, 1> {
 public:
  static double classify(const Bars<1>& b) {
    const Bar& x = b[0];
    const double r = x.range();
    if (!(r > 0.0)) return 0.0;
    return small_body(x, 0.1) && x.upper() >= 0.3 * r && x.lower() >= 0.3 * r ? 1.0 : 0.0;
  }
};

// A long-legged doji whose body sits near the middle of the range.
class RickshawMan final : public Pattern<RickshawMan, 1> {
 public:
  static double classify(const Bars<1>& b) {
    const Bar& x = b[0];
    const double r = x.range();
    if (!(r > 0.0)) return 0.0;
    if (!(small_body(x, 0.1) && x.upper() >= 0.3 * r && x.lower() >= 0.3 * r)) return 0.0;
    const double pos = (x.mid() - x.l) / r;
    return pos >= 0.4 && pos <= 0.6 ? 1.0 : 0.0;
  }
};

class GravestoneDoji final : public Pattern<GravestoneDoji, 1> {
 public:
  static double classify(const Bars<1>& b) {
    const Bar& x = b[0];
    const double r = x.range();
    if (!(r > 0.0)) return 0.0;
    return small_body(x, 0.1) && x.lower() <= 0.1 * r && x.upper() >= 0.5 * r ? -1.0 : 0.0;
  }
};

class DragonflyDoji final : public Pattern<DragonflyDoji, 1> {
 public:
  static double classify(const Bars<1>& b) {
    const Bar& x = b[0];
    const double r = x.range();
    if (!(r > 0.0)) return 0.0;
    return small_body(x, 0.1) && x.upper() <= 0.1 * r && x.lower() >= 0.5 * r ? 1.0 : 0.0;
  }
};

class Takuri final : public Pattern<Takuri, 1> {
 public:
  static double classify(const Bars<1>& b) {
    const Bar& x = b[0];
    const double r = x.range();
    if (!(r > 0.0)) return 0.0;
    return small_body(x, 0.1) && x.upper() <= 0.05 * r && x.lower() >= 0.7 * r ? 1.0 : 0.0;
  }
};

// Long shadows on both sides, whatever the body.
class HighWave final : public Pattern<HighWave, 1> {
 public:
  static double classify(const Bars<1>& b) {
    const Bar& x = b[0];
    const double r = x.range();
    if (!(r > 0.0)) return 0.0;
    return x.upper() >= 0.4 * r && x.lower() >= 0.4 * r ? 1.0 : 0.0;
  }
};

// A real body with a lower shadow at least twice its length and an upper shadow no longer than
// it; Hammer and HangingMan share the shape and differ only in the sign they give it.
bool hammer_shape(const Bar& x) {
  if (!(x.range() > 0.0)) return false;
  const double ab = x.abs_body();
  return x.body() != 0.0 && x.upper() <= ab && x.lower() >= 2.0 * ab;
}

// The same shape upside down: InvertedHammer and ShootingStar.
bool inverted_hammer_shape(const Bar& x) {
  if (!(x.range() > 0.0)) return false;
  const double ab = x.abs_body();
  return x.body() != 0.0 && x.lower() <= ab && x.upper() >= 2.0 * ab;
}

class Hammer final : public Pattern<Hammer, 1> {
 public:
  static double classify(const Bars<1>& b) { return hammer_shape(b[0]) ? 1.0 : 0.0; }
};

class HangingMan final : public Pattern<HangingMan, 1> {
 public:
  static double classify(const Bars<1>& b) { return hammer_shape(b[0]) ? -1.0 : 0.0; }
};

class InvertedHammer final : public Pattern<InvertedHammer, 1> {
 public:
  static double classify(const Bars<1>& b) { return inverted_hammer_shape(b[0]) ? 1.0 : 0.0; }
};

class ShootingStar final : public Pattern<ShootingStar, 1> {
 public:
  static double classify(const Bars<1>& b) { return inverted_hammer_shape(b[0]) ? -1.0 : 0.0; }
};

class SpinningTop final : public Pattern<SpinningTop, 1> {
 public:
  static double classify(const Bars<1>& b) {
    const Bar& x = b[0];
    const double r = x.range();
    if (!(r > 0.0) || x.body() == 0.0) return 0.0;
    const double ab = x.abs_body();
    if (ab <= 0.3 * r && x.upper() >= 2.0 * ab && x.lower() >= 2.0 * ab) {
      return candles::sign_of(x.body());
    }
    return 0.0;
  }
};

class Marubozu final : public Pattern<Marubozu, 1> {
 public:
  static double classify(const Bars<1>& b) {
    const Bar& x = b[0];
    const double r = x.range();
    if (!(r > 0.0) || x.body() == 0.0) return 0.0;
    return x.upper() <= 0.05 * r && x.lower() <= 0.05 * r ? candles::sign_of(x.body()) : 0.0;
  }
};

// A long body that opens at the bar's extreme: the low for a white bar, the high for a black
// one. `min_body` is the body's least share of the range.
double opens_on_extreme(const Bar& x, double min_body) {
  const double r = x.range();
  if (!(r > 0.0) || !candles::long_body(x, min_body)) return 0.0;
  const double body = x.body();
  if (body > 0.0 && x.o - x.l <= 0.05 * r) return 1.0;
  if (body < 0.0 && x.h - x.o <= 0.05 * r) return -1.0;
  return 0.0;
}

class OpeningMarubozu final : public Pattern<OpeningMarubozu, 1> {
 public:
  static double classify(const Bars<1>& b) { return opens_on_extreme(b[0], 0.7); }
};

class ClosingMarubozu final : public Pattern<ClosingMarubozu, 1> {
 public:
  static double classify(const Bars<1>& b) {
    const Bar& x = b[0];
    const double r = x.range();
    if (!(r > 0.0) || !candles::long_body(x, 0.7)) return 0.0;
    const double body = x.body();
    if (body > 0.0 && x.h - x.c <= 0.05 * r) return 1.0;
    if (body < 0.0 && x.c - x.l <= 0.05 * r) return -1.0;
    return 0.0;
  }
};

class BeltHold final : public Pattern<BeltHold, 1> {
 public:
  static double classify(const Bars<1>& b) { return opens_on_extreme(b[0], 0.5); }
};

}  // namespace

Built make_doji() { return make<Doji>(); }
Built make_long_legged_doji() { return make<LongLeggedDoji>(); }
Built make_rickshaw_man() { return make<RickshawMan>(); }
Built make_gravestone_doji() { return make<GravestoneDoji>(); }
Built make_dragonfly_doji() { return make<DragonflyDoji>(); }
Built make_takuri() { return make<Takuri>(); }
Built make_high_wave() { return make<HighWave>(); }
Built make_hammer() { return make<Hammer>(); }
Built make_hanging_man() { return make<HangingMan>(); }
Built make_inverted_hammer() { return make<InvertedHammer>(); }
Built make_shooting_star() { return make<ShootingStar>(); }
Built make_spinning_top() { return make<SpinningTop>(); }
Built make_marubozu() { return make<Marubozu>(); }
Built make_opening_marubozu() { return make<OpeningMarubozu>(); }
Built make_closing_marubozu() { return make<ClosingMarubozu>(); }
Built make_belt_hold() { return make<BeltHold>(); }

}  // namespace quorva::indicators
