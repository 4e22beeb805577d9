// Rvi: relative vigour, the sum of close - open over the sum of high - low across `period`
// bars; while the range sum is not positive the previous value is repeated.
#include "core/series.hpp"
#include "core/window_sums.hpp"

namespace quorva::indicators {

namespace {

class Rvi final : public BarSeries<Rvi> {
 public:
  explicit Rvi(std::size_t period) : sums_(period) {}

  std::optional<double> step(const Candle& bar) {
    sums_.push({bar.close - bar.open, bar.high - bar.low});
    if (!sums_.full()) return std::nullopt;
    if (sums_.sum(1) > 0.0) last_ = sums_.sum(0) / sums_.sum(1);
    return last_;
  }
  std::size_t warmup() const override { return sums_.period(); }

 private:
  WindowSums<2> sums_;
  std::optional<double> last_;
};

}  // namespace

Built make_rvi(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<Rvi>(period);
}

}  // namespace quorva::indicators
