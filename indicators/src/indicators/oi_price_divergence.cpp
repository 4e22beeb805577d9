// OIPriceDivergence: the fractional change of open interest over `period` ticks minus that of the
// mark price, (O - O0) / O0 - (P - P0) / P0; the open-interest term is 0 when O0 is 0.
#include "core/feed_series.hpp"
#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class OIPriceDivergence final : public DerivsSeries<OIPriceDivergence> {
 public:
  explicit OIPriceDivergence(std::size_t period) : ticks_(period + 1) {}

  std::optional<double> step(const DerivativesTick& t) {
    ticks_.push({t.open_interest, t.mark_price});
    if (!ticks_.full()) return std::nullopt;
    const Point& old = ticks_.oldest();
    const double d_oi = old.oi != 0.0 ? (t.open_interest - old.oi) / old.oi : 0.0;
    return d_oi - (t.mark_price - old.mark) / old.mark;
  }
  std::size_t warmup() const override { return ticks_.capacity(); }

 private:
  struct Point {
    double oi;
    double mark;
  };
  Window<Point> ticks_;
};

}  // namespace

Built make_oi_price_divergence(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<OIPriceDivergence>(period);
}

}  // namespace quorva::indicators
