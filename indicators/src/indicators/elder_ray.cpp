// ElderRay: e = EMA(n) of the close, seeded with the mean of the first n closes; bull power =
// h - e, bear power = l - e. Yields bull power (outputs bull_power, bear_power).
#include <array>

#include "core/series.hpp"
#include "core/smoothing.hpp"

namespace quorva::indicators {

namespace {

class ElderRay final : public BarSeries<ElderRay> {
 public:
  explicit ElderRay(std::size_t n) : ema_(n) {}

  std::optional<double> step(const Candle& bar) {
    auto e = ema_.push(bar.close);
    if (!e) return std::nullopt;
    outs_[0].value = bar.high - *e;
    outs_[1].value = bar.low - *e;
    return outs_[0].value;
  }
  std::span<const Output> outputs() const override { return outs_; }
  std::size_t warmup() const override { return ema_.period(); }

 private:
  EmaSeed ema_;
  std::array<Output, 2> outs_{{{"bull_power", 0.0}, {"bear_power", 0.0}}};
};

}  // namespace

Built make_elder_ray(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<ElderRay>(period);
}

}  // namespace quorva::indicators
