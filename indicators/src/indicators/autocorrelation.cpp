// Autocorrelation: the lag-`lag` autocorrelation of the last `period` closes, recomputed from the
// window at every step: sum over i of (x_i - m)(x_{i+lag} - m) / sum (x_i - m)^2, or 0 for a
// window without spread.
#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class Autocorrelation final : public CloseSeries<Autocorrelation> {
 public:
  Autocorrelation(std::size_t period, std::size_t lag) : window_(period), lag_(lag) {}

  std::optional<double> step(double x) {
    window_.push(x);
    if (!window_.full()) return std::nullopt;
    const std::size_t n = window_.size();
    double sum = 0.0;
    window_.for_each([&](double v) { sum += v; });
    const double m = sum / static_cast<double>(n);
    double den = 0.0;
    window_.for_each([&](double v) { den += (v - m) * (v - m); });
    double num = 0.0;
    for (std::size_t i = 0; i + lag_ < n; ++i) num += (window_[i] - m) * (window_[i + lag_] - m);
    if (den == 0.0) return 0.0;
    return num / den;
  }
  std::size_t warmup() const override { return window_.capacity(); }

 private:
  Window<double> window_;
  std::size_t lag_;
};

}  // namespace

Built make_autocorrelation(Count period, Count lag) {
  QUORVA_CHECK(check_period(period));
  if (lag < 1) {
    return Err{IndicatorError::invalid_period("autocorrelation lag must be >= 1")};
  }
  if (period <= lag) {
    return Err{IndicatorError::invalid_period("autocorrelation needs period > lag")};
  }
  return make<Autocorrelation>(period, lag);
}

}  // namespace quorva::indicators
