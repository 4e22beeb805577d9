// CommonSenseRatio: the tail ratio of the last `period` returns (95th percentile over the
// magnitude of the 5th, linear interpolation on the sorted window) times their profit factor
// (sum of gains over sum of loss magnitudes); 0 when the 5th percentile is 0 or there is no loss.
#include <cmath>
#include <vector>

#include "core/quantile.hpp"
#include "core/return_window.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class CommonSenseRatio final : public CloseSeries<CommonSenseRatio> {
 public:
  explicit CommonSenseRatio(std::size_t period) : w_(period), sorted_(bounded_scratch(period)) {}

  std::optional<double> step(double r) {
    w_.push(r);
    if (!w_.full()) return std::nullopt;
    if (w_.loss_count() == 0) return 0.0;
    const auto sorted = sorted_copy(w_.window(), sorted_);
    const double hi = interpolated_quantile(sorted, 0.95);
    const double lo = interpolated_quantile(sorted, 0.05);
    if (lo == 0.0) return 0.0;
    return (hi / std::fabs(lo)) * (w_.gains() / w_.losses());
  }
  std::size_t warmup() const override { return w_.window().capacity(); }

 private:
  ReturnWindow w_;
  std::vector<double> sorted_;
};

}  // namespace

Built make_common_sense_ratio(Count period) {
  QUORVA_CHECK(check_period(period));
  if (period < 2) {
    return Err{IndicatorError::invalid_period("common sense ratio needs period >= 2")};
  }
  return make<CommonSenseRatio>(period);
}

}  // namespace quorva::indicators
