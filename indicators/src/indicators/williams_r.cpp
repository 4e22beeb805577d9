// WilliamsR: where the close sits below the highest high of the last `period` bars, against
// the range to the lowest low, x -100; -50 when the range is 0.
#include <algorithm>
#include <utility>

#include "core/series.hpp"
#include "core/window.hpp"
#include "registry/factories.hpp"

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
  std::size_t warmup() const override { return bars_.capacity(); }

 private:
  Window<std::pair<double, double>> bars_;
};

}  // namespace

Built make_williams_r(const Params& p) {
  QUORVA_CHECK(check_period(p.count(0)));
  return make<WilliamsR>(p.count(0));
}

}  // namespace quorva::indicators
