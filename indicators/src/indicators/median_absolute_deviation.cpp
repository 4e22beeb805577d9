// MedianAbsoluteDeviation: the median of |x_i - median| over the last `period` closes.
#include <cmath>
#include <vector>

#include "core/quantile.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class MedianAbsoluteDeviation final : public CloseSeries<MedianAbsoluteDeviation> {
 public:
  explicit MedianAbsoluteDeviation(std::size_t period)
      : window_(period), scratch_(bounded_scratch(period)) {}

  // Returns nothing until the window holds `period` closes. It then takes the median of a sorted
  // copy, overwrites each copied entry with its distance from that median, sorts again and takes
  // the median of the distances. Example: closes 1, 2, 9 give median 2, distances 1, 0, 7, sorted
  // 0, 1, 7, result 1.
  std::optional<double> step(double x) {
    window_.push(x);
    if (!window_.full()) return std::nullopt;
    std::span<double> v = sorted_copy(window_, scratch_);
    const double med = median_sorted(v);
    for (double& d : v) d = std::fabs(d - med);
    // Replacing values with distances breaks the sort order, so the second median needs a fresh
    // sort.
    sort_total(v);
    return median_sorted(v);
  }
  std::size_t warmup() const override { return window_.capacity(); }

 private:
  Window<double> window_;
  // Reused on every step as the buffer behind the sorted copy.
  std::vector<double> scratch_;
};

}  // namespace

Built make_median_absolute_deviation(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<MedianAbsoluteDeviation>(period);
}

}  // namespace quorva::indicators
