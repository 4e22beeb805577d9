// SmoothedHeikinAshi: O, H, L, C = EMA(n) of open, high, low and close (each seeded with the
// mean of its first n inputs); haClose = (O + H + L + C) * 0.25; haOpen = midpoint(O, C) on the
// first value, afterwards midpoint(previous haOpen, previous haClose); haHigh =
// max(H, haOpen, haClose); haLow = min(L, haOpen, haClose). Yields haOpen (outputs open, high,
// low, close).
#include <algorithm>
#include <array>

#include "core/order_stats.hpp"
#include "core/series.hpp"
#include "core/smoothing.hpp"

namespace quorva::indicators {

namespace {

class SmoothedHeikinAshi final : public BarSeries<SmoothedHeikinAshi> {
 public:
  explicit SmoothedHeikinAshi(std::size_t n) : o_(n), h_(n), l_(n), c_(n) {}

  std::optional<double> step(const Candle& bar) {
    auto o = o_.push(bar.open);
    auto h = h_.push(bar.high);
    auto l = l_.push(bar.low);
    auto c = c_.push(bar.close);
    if (!o || !h || !l || !c) return std::nullopt;
    const double ha_close = (*o + *h + *l + *c) * 0.25;
    const double ha_open = started_ ? midpoint(outs_[0].value, outs_[3].value) : midpoint(*o, *c);
    started_ = true;
    outs_[0].value = ha_open;
    outs_[1].value = std::max({*h, ha_open, ha_close});
    outs_[2].value = std::min({*l, ha_open, ha_close});
    outs_[3].value = ha_close;
    return ha_open;
  }
  std::span<const Output> outputs() const override { return outs_; }
  std::size_t warmup() const override { return o_.period(); }

 private:
  EmaSeed o_;
  EmaSeed h_;
  EmaSeed l_;
  EmaSeed c_;
  bool started_ = false;
  std::array<Output, 4> outs_{{{"open", 0.0}, {"high", 0.0}, {"low", 0.0}, {"close", 0.0}}};
};

}  // namespace

Built make_smoothed_heikin_ashi(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<SmoothedHeikinAshi>(period);
}

}  // namespace quorva::indicators
