// Psar: Wilder's parabolic stop-and-reverse. The first bar seeds a long position (level = low,
// extreme = high); each later bar moves the level towards the extreme by the acceleration factor,
// never past the previous bar's range, and reverses when the bar touches the level.
#include <algorithm>

#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class Psar final : public BarSeries<Psar> {
 public:
  Psar(double start, double step, double maximum) : start_(start), step_(step), max_(maximum) {}

  std::optional<double> step(const Candle& bar) {
    const double h = bar.high;
    const double l = bar.low;
    if (!seeded_) {
      seeded_ = true;
      prev_high_ = h;
      prev_low_ = l;
      level_ = l;
      extreme_ = h;
      long_ = true;
      factor_ = start_;
      return std::nullopt;
    }
    double s = level_ + factor_ * (extreme_ - level_);
    if (long_) {
      s = std::min(s, prev_low_);
      if (l <= s) {
        long_ = false;
        level_ = extreme_;
        extreme_ = l;
        factor_ = start_;
      } else {
        level_ = s;
        if (h > extreme_) {
          extreme_ = h;
          factor_ = std::min(factor_ + step_, max_);
        }
      }
    } else {
      s = std::max(s, prev_high_);
      if (h >= s) {
        long_ = true;
        level_ = extreme_;
        extreme_ = h;
        factor_ = start_;
      } else {
        level_ = s;
        if (l < extreme_) {
          extreme_ = l;
          factor_ = std::min(factor_ + step_, max_);
        }
      }
    }
    prev_high_ = h;
    prev_low_ = l;
    return level_;
  }

  std::size_t warmup() const override { return 2; }

 private:
  double start_;
  double step_;
  double max_;
  bool seeded_ = false;
  bool long_ = true;
  double prev_high_ = 0.0;
  double prev_low_ = 0.0;
  double level_ = 0.0;
  double extreme_ = 0.0;
  double factor_ = 0.0;
};

}  // namespace

Built make_psar(Real start, Real step, Real maximum) {
  QUORVA_CHECK(check_multiplier(start));
  QUORVA_CHECK(check_multiplier(step));
  QUORVA_CHECK(check_multiplier(maximum));
  if (start > maximum)
    return Err{IndicatorError::invalid_period("af_start must be <= af_max")};
  return make<Psar>(start, step, maximum);
}

}  // namespace quorva::indicators
