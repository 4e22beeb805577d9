// RSquared: the squared correlation between position and close over the last `period` closes,
// taken from the running sums of the least-squares fit: (n*Sxy - Sx*Sy)^2 / (D * (n*Syy - Sy^2)),
// clamped to at most 1. A window without variance is fitted perfectly by a flat line: 1.
#include <algorithm>

#include "core/lin_reg_state.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class RSquared final : public CloseSeries<RSquared> {
 public:
  explicit RSquared(std::size_t period) : fit_(period) {}

  std::optional<double> step(double x) {
    fit_.push(x);
    run_ = (run_ > 0 && x == last_) ? run_ + 1 : 1;
    last_ = x;
    if (!fit_.full()) return std::nullopt;
    const double syy = fit_.var_y_term();
    // The run of identical closes recognises a constant window exactly, whatever rounding
    // residue the running sums carry.
    if (run_ >= fit_.window().size() || !(syy > 0.0)) return 1.0;
    const double c = fit_.cov_term();
    return std::min(c * c / (fit_.d() * syy), 1.0);
  }
  std::size_t warmup() const override { return fit_.window().capacity(); }

 private:
  LinRegState fit_;
  std::size_t run_ = 0;
  double last_ = 0.0;
};

}  // namespace

Built make_r_squared(Count period) {
  QUORVA_CHECK(check_period(period));
  if (period < 2) return Err{IndicatorError::invalid_period("R² needs period >= 2")};
  return make<RSquared>(period);
}

}  // namespace quorva::indicators
