// TailRatio: the 95th percentile of the last `period` returns over the magnitude of their 5th
// percentile (positions 0.95 (n - 1) and 0.05 (n - 1) of the sorted window, interpolated
// linearly); 0 when the 5th percentile is 0.
#include <cmath>
#include <vector>

#include "core/quantile.hpp"
#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class TailRatio final : public CloseSeries<TailRatio> {
 public:
  explicit TailRatio(std::size_t period) : w_(period), sorted_(bounded_scratch(period)) {}

  std::optional<double> step(double r) {
    w_.push(r);
    if (!w_.full()) return std::nullopt;
    const auto sorted = sorted_copy(w_, sorted_);
    const double hi = interpolated_quantile(sorted, 0.95);
    const double lo = interpolated_quantile(sorted, 0.05);
    if (lo == 0.0) return 0.0;
    return hi / std::fabs(lo);
  }
  std::size_t warmup() const override { return w_.capacity(); }

 private:
  Window<double> w_;
  std::vector<double> sorted_;
};

}  // namespace

Built make_tail_ratio(Count period) {
  QUORVA_CHECK(check_period(period));
  if (period < 2) return Err{IndicatorError::invalid_period("tail ratio needs period >= 2")};
  return make<TailRatio>(period);
}

}  // namespace quorva::indicators
