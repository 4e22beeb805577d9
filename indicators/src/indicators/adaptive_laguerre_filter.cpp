// AdaptiveLaguerreFilter: a four-stage Laguerre filter whose damping g adapts to how far the
// close strays from the filter.
// Each close: d = |x - previous filter value| (0 at the first close) enters a window of `period`
// values; g = 0 when the window's range is not above 0, otherwise the median of the window
// normalised to (d_i - ll) / (hh - ll). Stages: L0' = g L0 + (1 - g) x; L1' = g L1 + L0 - g L0';
// L2' = g L2 + L1 - g L1'; L3' = g L3 + L2 - g L2'; filter (L0' + 2 L1' + 2 L2' + L3') / 6.
// Start-up: the stages are seeded with the first close, so the first filter value is that close
// and a constant series keeps d = 0 and g = 0. A value is yielded once the window is full.
#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "core/order_stats.hpp"
#include "core/scratch.hpp"
#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class AdaptiveLaguerreFilter final : public CloseSeries<AdaptiveLaguerreFilter> {
 public:
  explicit AdaptiveLaguerreFilter(std::size_t period)
      : w_(period), scratch_(bounded_scratch(period)) {}

  std::optional<double> step(double x) {
    if (!started_) {
      l0_ = l1_ = l2_ = l3_ = filt_ = x;
      started_ = true;
    }
    w_.push(std::fabs(x - filt_));
    double hh = -1.7976931348623157e308;
    double ll = 1.7976931348623157e308;
    w_.for_each([&](double d) {
      hh = std::max(hh, d);
      ll = std::min(ll, d);
    });
    double g = 0.0;
    const double range = hh - ll;
    if (range > 0.0) {
      fit(scratch_, w_.size());
      std::size_t i = 0;
      w_.for_each([&](double d) { scratch_[i++] = (d - ll) / range; });
      std::span<double> s(scratch_.data(), w_.size());
      sort_total(s);
      g = median_sorted(s);
    }
    const double n0 = g * l0_ + (1.0 - g) * x;
    const double n1 = g * l1_ + l0_ - g * n0;
    const double n2 = g * l2_ + l1_ - g * n1;
    const double n3 = g * l3_ + l2_ - g * n2;
    l0_ = n0;
    l1_ = n1;
    l2_ = n2;
    l3_ = n3;
    filt_ = (n0 + 2.0 * n1 + 2.0 * n2 + n3) / 6.0;
    if (!w_.full()) return std::nullopt;
    return filt_;
  }
  std::size_t warmup() const override { return w_.capacity(); }

 private:
  Window<double> w_;
  std::vector<double> scratch_;
  bool started_ = false;
  double l0_ = 0.0, l1_ = 0.0, l2_ = 0.0, l3_ = 0.0;
  double filt_ = 0.0;
};

}  // namespace

Built make_adaptive_laguerre_filter(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<AdaptiveLaguerreFilter>(period);
}

}  // namespace quorva::indicators
