// The parts of a candle (body, shadows, range, gaps) and the frame shared by the candlestick
// patterns: remember the last `Span` valid bars, yield once that many have been seen, classify.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>

#include "core/order_stats.hpp"
#include "core/series.hpp"

namespace quorva::indicators::candles {

// One bar: open, high, low, close.
struct Bar {
  double o = 0.0;
  double h = 0.0;
  double l = 0.0;
  double c = 0.0;

  double range() const { return h - l; }
  double body() const { return c - o; }  // signed: positive for a white bar
  double abs_body() const { return std::fabs(c - o); }
  double top() const { return std::max(o, c); }
  double bottom() const { return std::min(o, c); }
  double upper() const { return h - std::max(o, c); }  // upper shadow
  double lower() const { return std::min(o, c) - l; }  // lower shadow
  double mid() const { return midpoint(o, c); }        // body midpoint
  bool white() const { return c > o; }
  bool black() const { return c < o; }
};

// |B| <= f * R: a body that is small against the bar's own range.
inline bool small_body(const Bar& b, double f) { return b.abs_body() <= f * b.range(); }

// |B| >= f * R: a body that fills at least the fraction f of the range.
inline bool long_body(const Bar& b, double f) { return b.abs_body() >= f * b.range(); }

// A doji: a real range with a body of at most a tenth of it.
inline bool doji(const Bar& b) { return b.range() > 0.0 && small_body(b, 0.1); }

// Prices equal within a thousandth of the larger magnitude.
inline bool nearly_equal(double a, double b) {
  return std::fabs(a - b) <= 0.001 * std::max(std::fabs(a), std::fabs(b));
}

// Window gaps: the whole of `next` above (below) the whole of `prev`.
inline bool gap_up(const Bar& prev, const Bar& next) { return prev.h < next.l; }
inline bool gap_down(const Bar& prev, const Bar& next) { return next.h < prev.l; }

inline double sign_of(double x) { return x > 0.0 ? 1.0 : (x < 0.0 ? -1.0 : 0.0); }

template <std::size_t Span>
using Bars = std::array<Bar, Span>;

// Keeps the last `Span` valid bars, oldest first; bars that break the candle rules never reach
// `step`, so the window moves only on valid bars. Derived provides
// `static double classify(const Bars<Span>&)` returning +1, -1 or 0.
template <class Derived, std::size_t Span>
class Pattern : public BarSeries<Pattern<Derived, Span>> {
 public:
  std::optional<double> step(const Candle& k) {
    for (std::size_t i = 0; i + 1 < Span; ++i) bars_[i] = bars_[i + 1];
    bars_[Span - 1] = Bar{k.open, k.high, k.low, k.close};
    if (seen_ < Span) ++seen_;
    if (seen_ < Span) return std::nullopt;
    return Derived::classify(bars_);
  }

  std::size_t warmup() const override { return Span; }

 private:
  Bars<Span> bars_{};
  std::size_t seen_ = 0;
};

}  // namespace quorva::indicators::candles
