// Vzo: the volume zone oscillator, 100 x EmaSeed(period) of the signed volume (+volume when
// the close rose, -volume when it fell, 0 when unchanged) over EmaSeed(period) of the volume;
// 0 while the averaged volume is 0. The first bar only stores the close.
#include "core/series.hpp"
#include "core/smoothing.hpp"

namespace quorva::indicators {

namespace {

class Vzo final : public BarSeries<Vzo> {
 public:
  explicit Vzo(std::size_t period) : signed_(period), volume_(period) {}

  std::optional<double> step(const Candle& bar) {
    if (!has_prev_) {
      prev_close_ = bar.close;
      has_prev_ = true;
      return std::nullopt;
    }
    const double sv = bar.close > prev_close_   ? bar.volume
                      : bar.close < prev_close_ ? -bar.volume
                                                : 0.0;
    prev_close_ = bar.close;
    auto s = signed_.push(sv);
    auto v = volume_.push(bar.volume);
    if (!s || !v) return std::nullopt;
    if (*v == 0.0) return 0.0;
    return 100.0 * *s / *v;
  }
  std::size_t warmup() const override { return signed_.period() + 1; }

 private:
  EmaSeed signed_;
  EmaSeed volume_;
  bool has_prev_ = false;
  double prev_close_ = 0.0;
};

}  // namespace

Built make_vzo(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<Vzo>(period);
}

}  // namespace quorva::indicators
