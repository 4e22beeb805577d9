// Alma: Arnaud Legoux's average, a Gaussian-weighted window. The weights
// exp(-(i - m)^2 / s), m = (n - 1) * offset, s = 2 * (n / sigma)^2, are normalised to sum 1
// at construction; the value is their dot product with the window (oldest first).
#include <cmath>
#include <vector>

#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class Alma final : public CloseSeries<Alma> {
 public:
  // The weights are computed when the window first fills, so a huge declared window costs only
  // the values it holds.
  Alma(std::size_t period, double offset, double sigma)
      : window_(period), offset_(offset), sigma_(sigma) {}

  std::optional<double> step(double x) {
    window_.push(x);
    if (!window_.full()) return std::nullopt;
    if (weights_.empty()) build_weights();
    double sum = 0.0;
    std::size_t i = 0;
    window_.for_each([&](double v) { sum += weights_[i++] * v; });
    return sum;
  }
  std::size_t warmup() const override { return window_.capacity(); }

 private:
  Window<double> window_;
  std::vector<double> weights_;
  double offset_;
  double sigma_;

  void build_weights() {
    const std::size_t period = window_.capacity();
    weights_.resize(period);
    const double n = static_cast<double>(period);
    const double m = (n - 1.0) * offset_;
    const double ns = n / sigma_;
    const double s = 2.0 * (ns * ns);
    double total = 0.0;
    for (std::size_t i = 0; i < period; ++i) {
      const double d = static_cast<double>(i) - m;
      weights_[i] = std::exp(-(d * d) / s);
      total += weights_[i];
    }
    for (double& w : weights_) w /= total;
  }
};

}  // namespace

Built make_alma(Count period, Real offset, Real sigma) {
  QUORVA_CHECK(check_period(period));
  if (!std::isfinite(offset) || !(offset >= 0.0 && offset <= 1.0))
    return Err{IndicatorError::invalid_period("ALMA offset must be a finite value in [0, 1]")};
  if (!std::isfinite(sigma) || !(sigma > 0.0))
    return Err{IndicatorError::invalid_period("ALMA sigma must be a finite positive value")};
  return make<Alma>(period, offset, sigma);
}

}  // namespace quorva::indicators
