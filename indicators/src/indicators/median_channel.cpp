// MedianChannel: the median M of the last n closes, plus and minus k median absolute deviations
// (the median of |x - M| over the same closes).
#include <array>
#include <cmath>
#include <vector>

#include "core/order_stats.hpp"
#include "core/scratch.hpp"
#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class MedianChannel final : public CloseSeries<MedianChannel> {
 public:
  MedianChannel(std::size_t n, double k) : window_(n), scratch_(bounded_scratch(n)), k_(k) {}

  // Both passes reuse one scratch buffer: first the closes (sorted, median m), then |v - m| in the
  // same slots (sorted, median mad). The bands are m plus and minus k times mad. The return value
  // is the upper band; all three bands are also published through outs_. Example: closes 1, 2, 9
  // with k = 2 give m 2, distances 1, 0, 7, mad 1, so upper 4, middle 2 and lower 0.
  std::optional<double> step(double x) {
    window_.push(x);
    if (!window_.full()) return std::nullopt;
    // Sizes the scratch to the window's count before the indexed writes below.
    fit(scratch_, window_.size());
    std::size_t i = 0;
    window_.for_each([&](double v) { scratch_[i++] = v; });
    sort_total(scratch_);
    const double m = median_sorted(scratch_);
    i = 0;
    // i is reset so the distances overwrite the closes slot for slot; m is already taken, so the
    // closes are no longer needed.
    window_.for_each([&](double v) { scratch_[i++] = std::fabs(v - m); });
    sort_total(scratch_);
    const double mad = median_sorted(scratch_);
    outs_[0].value = m + k_ * mad;
    outs_[1].value = m;
    outs_[2].value = m - k_ * mad;
    return outs_[0].value;
  }

  std::size_t warmup() const override { return window_.capacity(); }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  Window<double> window_;
  std::vector<double> scratch_;
  double k_;
  // Ordered upper, middle, lower; slot 0 doubles as the step's return value.
  std::array<Output, 3> outs_{{{"upper", 0.0}, {"middle", 0.0}, {"lower", 0.0}}};
};

}  // namespace

Built make_median_channel(Count period, Real k) {
  QUORVA_CHECK(check_period(period));
  QUORVA_CHECK(check_multiplier(k));
  return make<MedianChannel>(period, k);
}

}  // namespace quorva::indicators
