// Dpo: the detrended price oscillator, the close shift = floor(period / 2) + 1 steps back minus
// the current SMA(period). Its first value needs both the SMA and that displaced close, so the
// warmup is max(period, shift + 1).
#include <algorithm>

#include "core/series.hpp"
#include "core/smoothing.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class Dpo final : public CloseSeries<Dpo> {
 public:
  explicit Dpo(std::size_t period)
      : sma_(period), closes_(period / 2 + 2), warmup_(std::max(period, period / 2 + 2)) {}

  std::optional<double> step(double x) {
    auto s = sma_.push(x);
    closes_.push(x);
    if (!s || !closes_.full()) return std::nullopt;
    return closes_.oldest() - *s;
  }
  std::size_t warmup() const override { return warmup_; }

 private:
  SmaState sma_;
  Window<double> closes_;
  std::size_t warmup_;
};

}  // namespace

Built make_dpo(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<Dpo>(period);
}

}  // namespace quorva::indicators
