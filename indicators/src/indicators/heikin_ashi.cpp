// HeikinAshi: haClose = (o + h + l + c) x 0.25; haOpen = midpoint(o, c) on the first valid bar,
// afterwards midpoint(previous haOpen, previous haClose); haHigh = max(h, haOpen, haClose);
// haLow = min(l, haOpen, haClose). Yields haOpen (outputs open, high, low, close).
#include <algorithm>
#include <array>

#include "core/order_stats.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class HeikinAshi final : public BarSeries<HeikinAshi> {
 public:
  std::optional<double> step(const Candle& bar) {
    const double ha_open =
        started_ ? midpoint(outs_[0].value, outs_[3].value) : midpoint(bar.open, bar.close);
    const double ha_close = (bar.open + bar.high + bar.low + bar.close) * 0.25;
    started_ = true;
    outs_[0].value = ha_open;
    outs_[1].value = std::max({bar.high, ha_open, ha_close});
    outs_[2].value = std::min({bar.low, ha_open, ha_close});
    outs_[3].value = ha_close;
    return ha_open;
  }
  std::span<const Output> outputs() const override { return outs_; }
  std::size_t warmup() const override { return 1; }

 private:
  bool started_ = false;
  std::array<Output, 4> outs_{{{"open", 0.0}, {"high", 0.0}, {"low", 0.0}, {"close", 0.0}}};
};

}  // namespace

Built make_heikin_ashi() { return make<HeikinAshi>(); }

}  // namespace quorva::indicators
