// SarExt: the parabolic stop-and-reverse with separate long and short acceleration settings.
// Parameters: start value, offset on reverse, then (init, step, maximum) for long and for short.
// The first bar seeds the position: start value 0 seeds long at the bar's low (as Psar does), a
// positive start value seeds long at that level, a negative one seeds short at its magnitude.
// On a reversal the new level (the old extreme) is moved away from price by the offset fraction:
// extreme * (1 + offset) when turning short, extreme * (1 - offset) when turning long. The value
// is the level, always positive; with start value 0 and offset 0 and equal settings on both sides
// the line equals Psar(init, step, maximum).
#include <algorithm>
#include <cmath>

#include "core/series.hpp"

namespace quorva::indicators {

namespace {

struct Acceleration {
  double init;
  double step;
  double max;
};

class SarExt final : public BarSeries<SarExt> {
 public:
  SarExt(double start_value, double offset, Acceleration up, Acceleration down)
      : start_value_(start_value), offset_(offset), up_(up), down_(down) {}

  std::optional<double> step(const Candle& bar) {
    const double h = bar.high;
    const double l = bar.low;
    if (!seeded_) {
      seeded_ = true;
      prev_high_ = h;
      prev_low_ = l;
      long_ = start_value_ >= 0.0;
      if (long_) {
        level_ = start_value_ == 0.0 ? l : start_value_;
        extreme_ = h;
        factor_ = up_.init;
      } else {
        level_ = -start_value_;
        extreme_ = l;
        factor_ = down_.init;
      }
      return std::nullopt;
    }
    double s = level_ + factor_ * (extreme_ - level_);
    if (long_) {
      s = std::min(s, prev_low_);
      if (l <= s) {
        long_ = false;
        level_ = extreme_ * (1.0 + offset_);
        extreme_ = l;
        factor_ = down_.init;
      } else {
        level_ = s;
        if (h > extreme_) {
          extreme_ = h;
          factor_ = std::min(factor_ + up_.step, up_.max);
        }
      }
    } else {
      s = std::max(s, prev_high_);
      if (h >= s) {
        long_ = true;
        level_ = extreme_ * (1.0 - offset_);
        extreme_ = h;
        factor_ = up_.init;
      } else {
        level_ = s;
        if (l < extreme_) {
          extreme_ = l;
          factor_ = std::min(factor_ + down_.step, down_.max);
        }
      }
    }
    prev_high_ = h;
    prev_low_ = l;
    return level_;
  }

  std::size_t warmup() const override { return 2; }

 private:
  double start_value_;
  double offset_;
  Acceleration up_;
  Acceleration down_;
  bool seeded_ = false;
  bool long_ = true;
  double prev_high_ = 0.0;
  double prev_low_ = 0.0;
  double level_ = 0.0;
  double extreme_ = 0.0;
  double factor_ = 0.0;
};

}  // namespace

Built make_sar_ext(Real start_value, Real offset_on_reverse, Real acceleration_init_long,
                   Real acceleration_long, Real acceleration_max_long, Real acceleration_init_short,
                   Real acceleration_short, Real acceleration_max_short) {
  if (offset_on_reverse < 0.0) {
    return Err{IndicatorError::invalid_parameter("offset on reverse must be >= 0")};
  }
  for (Real a : {acceleration_init_long, acceleration_long, acceleration_max_long,
                 acceleration_init_short, acceleration_short, acceleration_max_short}) {
    QUORVA_CHECK(check_multiplier(a));
  }
  if (acceleration_init_long > acceleration_max_long ||
      acceleration_init_short > acceleration_max_short) {
    return Err{IndicatorError::invalid_period("acceleration init must be <= max")};
  }
  return make<SarExt>(
      start_value, offset_on_reverse,
      Acceleration{acceleration_init_long, acceleration_long, acceleration_max_long},
      Acceleration{acceleration_init_short, acceleration_short, acceleration_max_short});
}

}  // namespace quorva::indicators
