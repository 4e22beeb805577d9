// EwmaVolatility: the exponentially weighted volatility of close-to-close log returns
// (RiskMetrics style): the first return sets v = r^2, later ones v = (1 - lambda) r^2 + lambda v;
// the value is sqrt(v). Only closes above 0 are accepted.
#include <algorithm>
#include <cmath>

#include "core/log_return_state.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class EwmaVolatility final : public CloseSeries<EwmaVolatility> {
 public:
  explicit EwmaVolatility(double lambda) : lambda_(lambda) {}

  std::optional<double> step(double x) {
    if (!positive_close(x)) return std::nullopt;
    const std::optional<double> r = prev_.push(x);
    if (!r) return std::nullopt;
    const double r2 = *r * *r;
    if (!started_) {
      v_ = r2;
      started_ = true;
    } else {
      v_ = (1.0 - lambda_) * r2 + lambda_ * v_;
    }
    return std::sqrt(std::max(v_, 0.0));
  }
  std::size_t warmup() const override { return 2; }

 private:
  LogReturnState prev_;
  double lambda_;
  bool started_ = false;
  double v_ = 0.0;
};

}  // namespace

Built make_ewma_volatility(Real decay) {
  const double lambda = decay;
  if (!std::isfinite(lambda) || !(lambda > 0.0 && lambda < 1.0)) {
    return Err{IndicatorError::invalid_parameter(
        "EWMA volatility lambda must be in the open interval (0, 1)")};
  }
  return make<EwmaVolatility>(lambda);
}

}  // namespace quorva::indicators
