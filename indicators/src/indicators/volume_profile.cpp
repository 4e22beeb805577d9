// VolumeProfile: the price span of the last `period` bars: the value and "price_low" are the lowest
// low, "price_high" the highest high. The bins parameter is checked but does not change the
// values.
#include <array>

#include "core/profile_bins.hpp"
#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class VolumeProfile final : public BarSeries<VolumeProfile> {
 public:
  explicit VolumeProfile(std::size_t period) : window_(period) {}

  std::optional<double> step(const Candle& bar) {
    window_.push(bar);
    if (!window_.full()) return std::nullopt;
    const ProfileRange r = profile_range(window_, 1);
    outs_[0].value = r.lo;
    outs_[1].value = r.flat ? r.lo : r.hi;
    return r.lo;
  }
  std::span<const Output> outputs() const override { return outs_; }
  std::size_t warmup() const override { return window_.capacity(); }

 private:
  Window<Candle> window_;
  std::array<Output, 2> outs_{{{"price_low", 0.0}, {"price_high", 0.0}}};
};

}  // namespace

// period sizes the window and is bounded by MAX_PERIOD; bins is bounded the same way so that
// the parameter means the same as for the other profile members.
Built make_volume_profile(Count period, Count bins) {
  QUORVA_CHECK(check_period(period));
  QUORVA_CHECK(check_period(bins));
  return make<VolumeProfile>(period);
}

}  // namespace quorva::indicators
