// DoubleBollinger: Bollinger bands at an inner and an outer multiplier around one mean.
#include <array>

#include "core/series.hpp"
#include "core/shifted_moments.hpp"

namespace quorva::indicators {

namespace {

// Each close feeds one moving mean and standard deviation over n closes. Once that window is full,
// five bands are written in order from the outer upper band down to the outer lower band, and the
// outer upper band is returned.
class DoubleBollinger final : public CloseSeries<DoubleBollinger> {
 public:
  DoubleBollinger(std::size_t n, double inner, double outer)
      : mm_(n), inner_(inner), outer_(outer) {}

  std::optional<double> step(double x) {
    mm_.push(x);
    if (!mm_.full()) return std::nullopt;
    const double m = mm_.mean();
    const double sd = mm_.stddev();
    // Example: mean 100, sd 2, inner 1 and outer 2 give 104, 102, 100, 98 and 96.
    outs_[0].value = m + outer_ * sd;
    outs_[1].value = m + inner_ * sd;
    outs_[2].value = m;
    outs_[3].value = m - inner_ * sd;
    outs_[4].value = m - outer_ * sd;
    return outs_[0].value;
  }

  // Values start once n closes are held.
  std::size_t warmup() const override { return mm_.window().capacity(); }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  MovingMoments mm_;
  double inner_;
  double outer_;
  std::array<Output, 5> outs_{{{"upper_outer", 0.0},
                               {"upper_inner", 0.0},
                               {"middle", 0.0},
                               {"lower_inner", 0.0},
                               {"lower_outer", 0.0}}};
};

}  // namespace

Built make_double_bollinger(Count period, Real k_inner, Real k_outer) {
  QUORVA_CHECK(check_period(period));
  QUORVA_CHECK(check_multiplier(k_inner));
  QUORVA_CHECK(check_multiplier(k_outer));
  // Equal multipliers are refused as well, so the outer bands lie strictly beyond the inner ones
  // whenever sd is above 0.
  if (!(k_outer > k_inner)) {
    return Err{IndicatorError::invalid_period("double bollinger requires k_outer > k_inner")};
  }
  return make<DoubleBollinger>(period, k_inner, k_outer);
}

}  // namespace quorva::indicators
