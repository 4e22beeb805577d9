// JumpIndicator: flags a close-to-close log return that lies more than `threshold` sample
// standard deviations away from the mean of the `period` returns before it: +1 up, -1 down,
// 0 otherwise. The return is judged against the window before it joins it, so the first flag
// comes with the (period + 2)-th close. Only closes above 0 are accepted; any other close is
// skipped like a non-finite one.
#include <cmath>

#include "core/log_return_state.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class JumpIndicator final : public CloseSeries<JumpIndicator> {
 public:
  JumpIndicator(std::size_t period, double threshold) : returns_(period), threshold_(threshold) {}

  std::optional<double> step(double x) {
    if (!positive_close(x)) return std::nullopt;
    const std::optional<double> r = prev_.push(x);
    if (!r) return std::nullopt;
    std::optional<double> flag;
    if (returns_.full()) {
      const double m = returns_.mean();
      const double band = threshold_ * sample_stddev(returns_.moments(), returns_.size());
      const double d = *r - m;
      flag = d > band ? 1.0 : (d < -band ? -1.0 : 0.0);
    }
    returns_.push(*r);
    return flag;
  }
  std::size_t warmup() const override { return returns_.window().capacity() + 2; }

 private:
  LogReturnState prev_;
  MovingMoments returns_;
  double threshold_;
};

}  // namespace

Built make_jump_indicator(Count period, Real threshold) {
  QUORVA_CHECK(check_period(period));
  if (period < 2) {
    return Err{IndicatorError::invalid_period("jump indicator needs period >= 2")};
  }
  const double t = threshold;
  if (!std::isfinite(t) || !(t > 0.0)) {
    return Err{IndicatorError::invalid_parameter(
        "jump indicator threshold must be finite and positive")};
  }
  return make<JumpIndicator>(period, t);
}

}  // namespace quorva::indicators
