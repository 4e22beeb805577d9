// MedianMa: the median of the last `period` closes (even n: midpoint of the central two).
#include <vector>

#include "core/order_stats.hpp"
#include "core/scratch.hpp"
#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class MedianMa final : public CloseSeries<MedianMa> {
 public:
  explicit MedianMa(std::size_t period) : window_(period), scratch_(bounded_scratch(period)) {}

  // Returns nothing until `period` closes are held, then copies the window into scratch, sorts it
  // and takes the median. Example with an even window: closes 1, 4, 2, 8 sort to 1, 2, 4, 8 and
  // give (2 + 4) / 2 = 3.
  std::optional<double> step(double x) {
    window_.push(x);
    if (!window_.full()) return std::nullopt;
    fit(scratch_, window_.size());
    std::size_t i = 0;
    window_.for_each([&](double v) { scratch_[i++] = v; });
    // The window keeps arrival order, so the copy must be sorted before median_sorted can pick the
    // central entries.
    sort_total(scratch_);
    return median_sorted(scratch_);
  }
  std::size_t warmup() const override { return window_.capacity(); }

 private:
  Window<double> window_;
  std::vector<double> scratch_;
};

}  // namespace

Built make_median_ma(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<MedianMa>(period);
}

}  // namespace quorva::indicators
