// Garch11: the GARCH(1,1) conditional volatility of close-to-close log returns. The first
// return sees the unconditional variance omega / (1 - alpha - beta); each later one
// v = omega + alpha r_prev^2 + beta v_prev, with r_prev the previous step's return; the value is
// sqrt(v). Only closes above 0 are accepted.
#include <cmath>

#include "core/log_return_state.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class Garch11 final : public CloseSeries<Garch11> {
 public:
  Garch11(double omega, double alpha, double beta)
      : omega_(omega), alpha_(alpha), beta_(beta), unconditional_(omega / (1.0 - alpha - beta)) {}

  std::optional<double> step(double x) {
    if (!positive_close(x)) return std::nullopt;
    const std::optional<double> r = prev_.push(x);
    if (!r) return std::nullopt;
    if (!started_) {
      v_ = unconditional_;
      started_ = true;
    } else {
      v_ = omega_ + alpha_ * r2_prev_ + beta_ * v_;
    }
    r2_prev_ = *r * *r;
    return std::sqrt(v_);
  }
  std::size_t warmup() const override { return 2; }

 private:
  LogReturnState prev_;
  double omega_;
  double alpha_;
  double beta_;
  double unconditional_;
  bool started_ = false;
  double v_ = 0.0;
  double r2_prev_ = 0.0;
};

}  // namespace

Built make_garch11(Real omega, Real alpha, Real beta) {
  if (!std::isfinite(omega) || !std::isfinite(alpha) || !std::isfinite(beta)) {
    return Err{IndicatorError::invalid_parameter("GARCH(1,1) parameters must be finite")};
  }
  if (!(omega > 0.0)) return Err{IndicatorError::invalid_parameter("GARCH(1,1) omega must be > 0")};
  if (!(alpha >= 0.0) || !(beta >= 0.0)) {
    return Err{IndicatorError::invalid_parameter("GARCH(1,1) alpha and beta must be >= 0")};
  }
  // The second test keeps the unconditional variance finite and positive when the sum rounds.
  if (!(alpha + beta < 1.0) || !(1.0 - alpha - beta > 0.0)) {
    return Err{IndicatorError::invalid_parameter(
        "GARCH(1,1) requires alpha + beta < 1 (covariance stationarity)")};
  }
  return make<Garch11>(omega, alpha, beta);
}

}  // namespace quorva::indicators
