// Frama: Ehlers' fractal adaptive average. The window's two halves and the whole give the
// normalised ranges N1, N2, N3; the fractal dimension D sets alpha = exp(-4.6 * (D - 1)),
// clamped to [0.01, 1] (0.01 when any range is 0).
#include <algorithm>
#include <cmath>

#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class Frama final : public CloseSeries<Frama> {
 public:
  explicit Frama(std::size_t period) : window_(period) {}

  std::optional<double> step(double x) {
    window_.push(x);
    if (!window_.full()) return std::nullopt;
    const std::size_t n = window_.capacity();
    // The factory allows only even periods of at least 2, so both halves hold n / 2 closes and dh
    // is never 0.
    const std::size_t half = n / 2;
    constexpr double kBig = 1.7976931348623157e308;
    double hi1 = -kBig, lo1 = kBig, hi2 = -kBig, lo2 = kBig;
    for (std::size_t i = 0; i < half; ++i) {
      hi1 = std::max(hi1, window_[i]);
      lo1 = std::min(lo1, window_[i]);
    }
    for (std::size_t i = half; i < n; ++i) {
      hi2 = std::max(hi2, window_[i]);
      lo2 = std::min(lo2, window_[i]);
    }
    const double dh = static_cast<double>(half);
    const double n1 = (hi1 - lo1) / dh;
    const double n2 = (hi2 - lo2) / dh;
    const double n3 = (std::max(hi1, hi2) - std::min(lo1, lo2)) / static_cast<double>(n);
    double alpha = 0.01;
    // If any range is 0, alpha stays at 0.01, which also keeps the logs below away from 0.
    if (n3 > 0.0 && n1 > 0.0 && n2 > 0.0) {
      // Dividing by ln 2 makes d = log2((N1 + N2) / N3). A ratio of 2 gives d = 1 and alpha = 1. A
      // ratio of 4 gives d = 2 and alpha = exp(-4.6) ≈ 0.01005, which the clamp keeps.
      const double d = (std::log(n1 + n2) - std::log(n3)) / 0.6931471805599453;
      alpha = std::clamp(std::exp(-4.6 * (d - 1.0)), 0.01, 1.0);
    }
    // The first full window starts from the close itself, so the first value equals x.
    const double prev = has_value_ ? value_ : x;
    value_ = (1.0 - alpha) * prev + alpha * x;
    has_value_ = true;
    return value_;
  }
  std::size_t warmup() const override { return window_.capacity(); }

 private:
  Window<double> window_;
  bool has_value_ = false;
  double value_ = 0.0;
};

}  // namespace

Built make_frama(Count period) {
  const auto n = period;
  QUORVA_CHECK(check_period(n));
  // A period of 1 would give half = 0 and a division by zero in the ranges.
  if (n == 1) return Err{IndicatorError::invalid_period("FRAMA period must be at least 2")};
  if (n % 2 != 0) return Err{IndicatorError::invalid_period("FRAMA period must be even")};
  return make<Frama>(n);
}

}  // namespace quorva::indicators
