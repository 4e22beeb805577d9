// KalmanHedgeRatio: a two-state Kalman filter on y = alpha + beta * x with random-walk states.
// beta, alpha and the covariance P start at 0; Q = delta / (1 - delta) is added to the diagonal
// of P before every update but the first, R is the observation variance. The value is the
// updated beta; "spread" is the innovation y - (alpha + beta * x) before the update.
#include <array>
#include <cmath>

#include "core/pair_series.hpp"

namespace quorva::indicators {

namespace {

class KalmanHedgeRatio final : public PairSeries<KalmanHedgeRatio> {
 public:
  KalmanHedgeRatio(double delta, double r) : q_(delta / (1.0 - delta)), r_(r) {}

  std::optional<double> step(double y, double x) {
    if (started_) {
      p00_ += q_;
      p11_ += q_;
    }
    started_ = true;
    const double e = y - (alpha_ + beta_ * x);
    const double h0 = x * p00_ + p10_;
    const double h1 = x * p01_ + p11_;
    const double s = h1 + x * h0 + r_;
    const double k0 = (x * p00_ + p01_) / s;
    const double k1 = (p11_ + x * p10_) / s;
    beta_ += k0 * e;
    alpha_ += k1 * e;
    p00_ -= k0 * h0;
    p01_ -= k0 * h1;
    p10_ -= k1 * h0;
    p11_ -= k1 * h1;
    outs_[0].value = beta_;
    outs_[1].value = alpha_;
    outs_[2].value = e;
    return beta_;
  }
  std::span<const Output> outputs() const override { return outs_; }
  std::size_t warmup() const override { return 1; }

 private:
  double q_;
  double r_;
  bool started_ = false;
  double beta_ = 0.0, alpha_ = 0.0;
  double p00_ = 0.0, p01_ = 0.0, p10_ = 0.0, p11_ = 0.0;
  std::array<Output, 3> outs_{{{"hedge_ratio", 0.0}, {"intercept", 0.0}, {"spread", 0.0}}};
};

}  // namespace

Built make_kalman_hedge_ratio(Real delta, Real r) {
  if (!std::isfinite(delta) || !(delta > 0.0) || !(delta < 1.0)) {
    return Err{IndicatorError::invalid_parameter("kalman hedge ratio needs delta in (0, 1)")};
  }
  if (!std::isfinite(r) || !(r > 0.0)) {
    return Err{IndicatorError::invalid_parameter("kalman hedge ratio needs observation_var > 0")};
  }
  return make<KalmanHedgeRatio>(delta, r);
}

}  // namespace quorva::indicators
