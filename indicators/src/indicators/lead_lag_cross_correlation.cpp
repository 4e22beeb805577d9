// LeadLagCrossCorrelation: the correlation of the last `window` closes of the symbol with the
// reference shifted by up to `max_lag` steps either way; the value is the correlation of largest
// magnitude (with its sign), lag 0 first, then for r = 1..max_lag the reference r steps earlier
// before r steps later, a candidate winning only when strictly larger in magnitude.
#include <algorithm>
#include <array>
#include <cmath>

#include "core/pair_series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class LeadLagCrossCorrelation final : public PairSeries<LeadLagCrossCorrelation> {
 public:
  LeadLagCrossCorrelation(std::size_t window, std::size_t max_lag)
      : w_(window), l_(max_lag), y_(window + 2 * max_lag), x_(window + 2 * max_lag) {}

  std::optional<double> step(double y, double x) {
    y_.push(y);
    x_.push(x);
    if (!y_.full()) return std::nullopt;
    double best = corr(l_, l_);
    for (std::size_t r = 1; r <= l_; ++r) {
      const double t = corr(l_, l_ - r);
      if (std::fabs(t) > std::fabs(best)) best = t;
      const double u = corr(l_, l_ + r);
      if (std::fabs(u) > std::fabs(best)) best = u;
    }
    outs_[0].value = best;
    return best;
  }
  std::span<const Output> outputs() const override { return outs_; }
  std::size_t warmup() const override { return w_ + 2 * l_; }

 private:
  // Population correlation of y[i .. i + W - 1] with x[j .. j + W - 1].
  double corr(std::size_t i, std::size_t j) const {
    const double n = static_cast<double>(w_);
    double sy = 0.0, sx = 0.0;
    for (std::size_t k = 0; k < w_; ++k) {
      sy += y_[i + k];
      sx += x_[j + k];
    }
    const double my = sy / n, mx = sx / n;
    double syy = 0.0, sxx = 0.0, sxy = 0.0;
    for (std::size_t k = 0; k < w_; ++k) {
      const double dy = y_[i + k] - my, dx = x_[j + k] - mx;
      syy += dy * dy;
      sxx += dx * dx;
      sxy += dy * dx;
    }
    const double prod = (syy / n) * (sxx / n);
    if (prod == 0.0) return 0.0;
    return std::clamp((sxy / n) / std::sqrt(prod), -1.0, 1.0);
  }

  std::size_t w_;
  std::size_t l_;
  Window<double> y_;
  Window<double> x_;
  std::array<Output, 1> outs_{{{"correlation", 0.0}}};
};

}  // namespace

// max_lag also sizes the windows, so it is bounded by MAX_PERIOD as well.
Built make_lead_lag_cross_correlation(Count window, Count lag) {
  if (window < 2) {
    return Err{IndicatorError::invalid_period("lead-lag cross-correlation needs window >= 2")};
  }
  QUORVA_CHECK(check_period(window));
  if (lag < 1) {
    return Err{IndicatorError::invalid_period("lead-lag cross-correlation needs max_lag >= 1")};
  }
  QUORVA_CHECK(check_period(lag));
  return make<LeadLagCrossCorrelation>(window, lag);
}

}  // namespace quorva::indicators
