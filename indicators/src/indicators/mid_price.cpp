// MidPrice: the midpoint of the highest high and the lowest low of the last `period` bars.
#include <algorithm>
#include <utility>

#include "core/order_stats.hpp"
#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class MidPrice final : public BarSeries<MidPrice> {
 public:
  explicit MidPrice(std::size_t period) : bars_(period) {}

  std::optional<double> step(const Candle& bar) {
    bars_.push({bar.high, bar.low});
    if (!bars_.full()) return std::nullopt;
    double hh = -1.7976931348623157e308;
    double ll = 1.7976931348623157e308;
    bars_.for_each([&](const std::pair<double, double>& b) {
      hh = std::max(hh, b.first);
      ll = std::min(ll, b.second);
    });
    return midpoint(hh, ll);
  }
  std::size_t warmup() const override { return bars_.capacity(); }

 private:
  Window<std::pair<double, double>> bars_;
};

}  // namespace

Built make_mid_price(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<MidPrice>(period);
}

}  // namespace quorva::indicators
