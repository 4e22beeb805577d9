// HurstExponent: a rescaled-range estimate of the Hurst exponent of the last `period` closes.
// The newest chunks * s values (s = period / chunks, at least 2) are split into `chunks`
// consecutive sub-windows. In each, the cumulative deviations from the sub-window mean
// (starting from 0) span a range R, and S is the population standard deviation; the value is
// ln(mean R/S) / ln(s), the mean taken over the sub-windows with S > 0. A window whose
// sub-windows are all flat carries no information and yields 0.5, the random-walk value.
// The window's values are the analysed series: fed with returns instead of prices, this is the
// classical estimate on increments.
#include <cmath>

#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class HurstExponent final : public CloseSeries<HurstExponent> {
 public:
  HurstExponent(std::size_t period, std::size_t chunks)
      : window_(period), chunks_(chunks), size_(period / chunks) {}

  std::optional<double> step(double x) {
    window_.push(x);
    if (!window_.full()) return std::nullopt;
    const std::size_t first = window_.size() - chunks_ * size_;
    const double s = static_cast<double>(size_);
    double rs_sum = 0.0;
    double used = 0.0;
    for (std::size_t c = 0; c < chunks_; ++c) {
      const std::size_t start = first + c * size_;
      double sum = 0.0;
      for (std::size_t i = 0; i < size_; ++i) sum += window_[start + i];
      const double mean = sum / s;
      double y = 0.0;
      double lo = 0.0;
      double hi = 0.0;
      double ss = 0.0;
      for (std::size_t i = 0; i < size_; ++i) {
        const double d = window_[start + i] - mean;
        y += d;
        if (y < lo) lo = y;
        if (y > hi) hi = y;
        ss += d * d;
      }
      const double sd = std::sqrt(ss / s);
      if (!(sd > 0.0)) continue;
      rs_sum += (hi - lo) / sd;
      used += 1.0;
    }
    if (used == 0.0 || !(rs_sum > 0.0)) return 0.5;
    return std::log(rs_sum / used) / std::log(s);
  }
  std::size_t warmup() const override { return window_.capacity(); }

 private:
  Window<double> window_;
  std::size_t chunks_;
  std::size_t size_;
};

}  // namespace

Built make_hurst_exponent(Count period, Count chunks) {
  QUORVA_CHECK(check_period(period));
  if (chunks < 2) return Err{IndicatorError::invalid_period("Hurst chunks must be >= 2")};
  if (period / 2 < chunks) {
    return Err{IndicatorError::invalid_period("Hurst period must be >= 2 * chunks")};
  }
  return make<HurstExponent>(period, chunks);
}

}  // namespace quorva::indicators
