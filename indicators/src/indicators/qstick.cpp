// Qstick: the simple average of close minus open over `period` bars.
#include "core/series.hpp"
#include "core/smoothing.hpp"

namespace quorva::indicators {

namespace {

class Qstick final : public BarSeries<Qstick> {
 public:
  explicit Qstick(std::size_t period) : sma_(period) {}

  std::optional<double> step(const Candle& bar) { return sma_.push(bar.close - bar.open); }
  std::size_t warmup() const override { return sma_.ring().period(); }

 private:
  SmaState sma_;
};

}  // namespace

Built make_qstick(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<Qstick>(period);
}

}  // namespace quorva::indicators
