// WilliamsR: where the close sits below the highest high of the last `period` bars, against
// the range to the lowest low, x -100; -50 when the range is 0.
#include <algorithm>
#include <vector>
#include <utility>

#include "core/series.hpp"
#include "core/sliding_extremes.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class WilliamsR final : public BarSeries<WilliamsR> {
 public:
  explicit WilliamsR(std::size_t period) : bars_(period) {}

  std::optional<double> step(const Candle& bar) {
    bars_.push({bar.high, bar.low});
    if (!bars_.full()) return std::nullopt;
    double hh = -1.7976931348623157e308;
    double ll = 1.7976931348623157e308;
    bars_.for_each([&](const std::pair<double, double>& b) {
      hh = std::max(hh, b.first);
      ll = std::min(ll, b.second);
    });
    if (hh == ll) return -50.0;
    return (hh - bar.close) * -100.0 / (hh - ll);
  }
  // Once the window holds rows of the chunk alone, the extremes of every window at once from
  // the columns; the window takes the chunk's last rows at the end.
  void run_valid(const ColumnBlock& b, std::size_t from, std::size_t to) {
    const std::size_t cap = bars_.capacity();
    if (cap > SlidingExtremes::kMaxPeriod || to - from < 2 * cap) {
      step_bars(*this, b, from, to);
      return;
    }
    const std::size_t head = from + cap;
    step_bars(*this, b, from, head);
    const double* h = b.high ? b.high : b.close;
    const double* l = b.low ? b.low : b.close;
    const double* c = b.close;
    SlidingExtremes ext(cap);
    double* lo = ext.scratch();
    ext.max(h, head, to, b.out + head);
    ext.min(l, head, to, lo);
    for (std::size_t i = head; i < to; ++i) {
      const double hh = b.out[i];
      const double ll = lo[i - head];
      b.out[i] = hh == ll ? -50.0 : (hh - c[i]) * -100.0 / (hh - ll);
    }
    bars_.clear();
    for (std::size_t i = to - cap; i < to; ++i) bars_.push({h[i], l[i]});
  }
  std::size_t warmup() const override { return bars_.capacity(); }

 private:
  Window<std::pair<double, double>> bars_;
};

}  // namespace

Built make_williams_r(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<WilliamsR>(period);
}

}  // namespace quorva::indicators
