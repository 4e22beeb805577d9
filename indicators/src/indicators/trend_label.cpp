// TrendLabel: the sign of the least-squares slope through the last `period` closes, from the
// centred cross sum s = sum (i - (n - 1)/2)(x_i - m): +1 rising, -1 falling, 0 flat.
#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class TrendLabel final : public CloseSeries<TrendLabel> {
 public:
  explicit TrendLabel(std::size_t period) : window_(period) {}

  std::optional<double> step(double x) {
    window_.push(x);
    if (!window_.full()) return std::nullopt;
    const double n = static_cast<double>(window_.size());
    double sum = 0.0;
    window_.for_each([&](double v) { sum += v; });
    const double m = sum / n;
    const double c = (n - 1.0) * 0.5;
    double s = 0.0;
    double i = 0.0;
    window_.for_each([&](double v) {
      s += (i - c) * (v - m);
      i += 1.0;
    });
    if (s < 0.0) return -1.0;
    if (s > 0.0) return 1.0;
    return 0.0;
  }
  std::size_t warmup() const override { return window_.capacity(); }

 private:
  Window<double> window_;
};

}  // namespace

Built make_trend_label(Count period) {
  QUORVA_CHECK(check_period(period));
  if (period < 2) return Err{IndicatorError::invalid_period("trend label needs period >= 2")};
  return make<TrendLabel>(period);
}

}  // namespace quorva::indicators
