// OuHalfLife: the Ornstein-Uhlenbeck half-life -ln 2 / b of the spread s = y - x, with b the
// slope of ds_i = s_{i+1} - s_i on s_i over the last `period` spreads (two-pass means and sums
// over the n - 1 pairs); 0 when s_i does not vary or the spread does not revert (b >= 0).
#include <algorithm>

#include "core/pair_series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class OuHalfLife final : public PairSeries<OuHalfLife> {
 public:
  explicit OuHalfLife(std::size_t period) : window_(period) {}

  std::optional<double> step(double y, double x) {
    window_.push(y - x);
    if (!window_.full()) return std::nullopt;
    const std::size_t n = window_.size();
    const double k = static_cast<double>(n - 1);
    double s1 = 0.0, s2 = 0.0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
      s1 += window_[i];
      s2 += window_[i + 1] - window_[i];
    }
    const double m1 = s1 / k, m2 = s2 / k;
    double sxx = 0.0, sxy = 0.0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
      const double a = window_[i] - m1;
      sxx += a * a;
      sxy += a * ((window_[i + 1] - window_[i]) - m2);
    }
    const double w = std::max(sxx / k, 0.0);
    if (w <= 0.0) return 0.0;
    const double b = (sxy / k) / w;
    if (b >= 0.0) return 0.0;
    return -0.6931471805599453 / b;
  }
  std::size_t warmup() const override { return window_.capacity(); }

 private:
  Window<double> window_;
};

}  // namespace

Built make_ou_half_life(Count period) {
  QUORVA_CHECK(check_period(period));
  if (period < 3) return Err{IndicatorError::invalid_period("OU half-life needs period >= 3")};
  return make<OuHalfLife>(period);
}

}  // namespace quorva::indicators
