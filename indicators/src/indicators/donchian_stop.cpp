// DonchianStop: the lowest low (long stop) and highest high (short stop) of the last n bars.
#include <array>

#include "core/extremes.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class DonchianStop final : public BarSeries<DonchianStop> {
 public:
  explicit DonchianStop(std::size_t n) : highs_(n), lows_(n) {}

  std::optional<double> step(const Candle& bar) {
    highs_.push(bar.high);
    lows_.push(bar.low);
    if (!highs_.full()) return std::nullopt;
    outs_[0].value = window_min(lows_);
    outs_[1].value = window_max(highs_);
    return outs_[0].value;
  }

  std::size_t warmup() const override { return highs_.capacity(); }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  Window<double> highs_;
  Window<double> lows_;
  std::array<Output, 2> outs_{{{"stop_long", 0.0}, {"stop_short", 0.0}}};
};

}  // namespace

Built make_donchian_stop(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<DonchianStop>(period);
}

}  // namespace quorva::indicators
