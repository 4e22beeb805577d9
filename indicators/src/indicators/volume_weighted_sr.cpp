// VolumeWeightedSr: volume-weighted support and resistance over the last `period` bars:
// support = sum(low * volume) / sum(volume), resistance = sum(high * volume) / sum(volume); the
// plain means of the lows and highs when the window holds no volume. Running sums are updated
// on push and eviction and recomputed exactly from the window every `period` pushes. The value is
// the support.
#include <array>

#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class VolumeWeightedSr final : public BarSeries<VolumeWeightedSr> {
 public:
  explicit VolumeWeightedSr(std::size_t period) : window_(period) {}

  std::optional<double> step(const Candle& bar) {
    if (auto old = window_.push(bar)) {
      shv_ -= old->high * old->volume;
      slv_ -= old->low * old->volume;
      sv_ -= old->volume;
      sh_ -= old->high;
      sl_ -= old->low;
    }
    shv_ += bar.high * bar.volume;
    slv_ += bar.low * bar.volume;
    sv_ += bar.volume;
    sh_ += bar.high;
    sl_ += bar.low;
    if (++since_ == window_.capacity()) {
      since_ = 0;
      shv_ = slv_ = sv_ = sh_ = sl_ = 0.0;
      window_.for_each([&](const Candle& c) {
        shv_ += c.high * c.volume;
        slv_ += c.low * c.volume;
        sv_ += c.volume;
        sh_ += c.high;
        sl_ += c.low;
      });
    }
    if (!window_.full()) return std::nullopt;
    double support, resistance;
    if (sv_ > 0.0) {
      resistance = shv_ / sv_;
      support = slv_ / sv_;
    } else {
      const double n = static_cast<double>(window_.capacity());
      resistance = sh_ / n;
      support = sl_ / n;
    }
    outs_[0].value = support;
    outs_[1].value = resistance;
    return support;
  }
  std::span<const Output> outputs() const override { return outs_; }
  std::size_t warmup() const override { return window_.capacity(); }

 private:
  Window<Candle> window_;
  std::size_t since_ = 0;
  double shv_ = 0.0, slv_ = 0.0, sv_ = 0.0, sh_ = 0.0, sl_ = 0.0;
  std::array<Output, 2> outs_{{{"support", 0.0}, {"resistance", 0.0}}};
};

}  // namespace

Built make_volume_weighted_sr(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<VolumeWeightedSr>(period);
}

}  // namespace quorva::indicators
