// MidPoint: the overflow-safe midpoint of the highest and lowest close of the window.
#include <algorithm>
#include <vector>

#include "core/order_stats.hpp"
#include "core/series.hpp"
#include "core/sliding_extremes.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class MidPoint final : public CloseSeries<MidPoint> {
 public:
  explicit MidPoint(std::size_t period) : window_(period) {}

  std::optional<double> step(double x) {
    window_.push(x);
    if (!window_.full()) return std::nullopt;
    double hi = -1.7976931348623157e308;
    double lo = 1.7976931348623157e308;
    window_.for_each([&](double v) {
      hi = std::max(hi, v);
      lo = std::min(lo, v);
    });
    return midpoint(hi, lo);
  }
  // Once the window holds rows of the chunk alone, the extremes of every window at once from
  // the column; the window takes the chunk's last rows at the end.
  void run_finite(const ColumnBlock& b, std::size_t from, std::size_t to) {
    const std::size_t cap = window_.capacity();
    if (cap > SlidingExtremes::kMaxPeriod || to - from < 2 * cap) {
      step_closes(*this, b, from, to);
      return;
    }
    const std::size_t head = from + cap;
    step_closes(*this, b, from, head);
    const double* x = b.close;
    SlidingExtremes ext(cap);
    double* lo = ext.scratch();
    ext.max(x, head, to, b.out + head);
    ext.min(x, head, to, lo);
    for (std::size_t i = head; i < to; ++i) b.out[i] = midpoint(b.out[i], lo[i - head]);
    window_.clear();
    for (std::size_t i = to - cap; i < to; ++i) window_.push(x[i]);
  }
  std::size_t warmup() const override { return window_.capacity(); }

 private:
  Window<double> window_;
};

}  // namespace

Built make_mid_point(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<MidPoint>(period);
}

}  // namespace quorva::indicators
