// KRatio: each close of the last `period` is read as one period's return; the cumulative
// curve c_t (t = 1..n) is fitted by least squares and the value is the slope over its standard
// error, b / sqrt((SSE / (n - 2)) / Sxx), or 0 when the fit leaves no residual.
#include <cmath>
#include <vector>

#include "core/scratch.hpp"
#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class KRatio final : public CloseSeries<KRatio> {
 public:
  explicit KRatio(std::size_t period) : window_(period), cum_(bounded_scratch(period)) {}

  std::optional<double> step(double x) {
    window_.push(x);
    if (!window_.full()) return std::nullopt;
    const std::size_t n = window_.size();
    fit(cum_, n);
    const double dn = static_cast<double>(n);
    double c = 0.0;
    double sum_c = 0.0;
    std::size_t k = 0;
    window_.for_each([&](double v) {
      c += v;
      cum_[k++] = c;
      sum_c += c;
    });
    const double t_bar = (dn + 1.0) * 0.5;
    const double c_bar = sum_c / dn;
    double sxx = 0.0;
    double sxy = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      const double dt = static_cast<double>(i + 1) - t_bar;
      sxx += dt * dt;
      sxy += dt * (cum_[i] - c_bar);
    }
    const double b = sxy / sxx;
    const double a = c_bar - t_bar * b;
    double sse = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      const double e = cum_[i] - (a + b * static_cast<double>(i + 1));
      sse += e * e;
    }
    if (!(sse > 0.0)) return 0.0;
    return b / std::sqrt((sse / (dn - 2.0)) / sxx);
  }
  std::size_t warmup() const override { return window_.capacity(); }

 private:
  Window<double> window_;
  std::vector<double> cum_;
};

}  // namespace

Built make_k_ratio(Count period) {
  QUORVA_CHECK(check_period(period));
  if (period < 3) return Err{IndicatorError::invalid_period("k-ratio needs period >= 3")};
  return make<KRatio>(period);
}

}  // namespace quorva::indicators
