// RollingIqr: the interquartile range of the last `period` closes, the interpolated 0.75
// quantile minus the 0.25 quantile (0 for a single value).
#include <vector>

#include "core/quantile.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class RollingIqr final : public CloseSeries<RollingIqr> {
 public:
  explicit RollingIqr(std::size_t period) : window_(period), scratch_(bounded_scratch(period)) {}

  std::optional<double> step(double x) {
    window_.push(x);
    if (!window_.full()) return std::nullopt;
    const std::span<const double> v = sorted_copy(window_, scratch_);
    return interpolated_quantile(v, 0.75) - interpolated_quantile(v, 0.25);
  }
  std::size_t warmup() const override { return window_.capacity(); }

 private:
  Window<double> window_;
  std::vector<double> scratch_;
};

}  // namespace

Built make_rolling_iqr(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<RollingIqr>(period);
}

}  // namespace quorva::indicators
