// CompositeProfile: the volume profile of the last `period` bars in `bins` price bins. The value
// and "poc" are the centre of the first fullest bin; the value area grows from it one
// neighbouring bin at a time (the upper one on ties) until it holds value_area_pct of the volume,
// and "vah" / "val" are the centres of its highest and lowest bins. A flat window gives its one
// price for all three.
#include <array>
#include <cmath>
#include <vector>

#include "core/profile_bins.hpp"
#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class CompositeProfile final : public BarSeries<CompositeProfile> {
 public:
  CompositeProfile(std::size_t period, std::size_t bins, double pct)
      : window_(period), bins_(bins), pct_(pct) {}

  std::optional<double> step(const Candle& bar) {
    window_.push(bar);
    if (!window_.full()) return std::nullopt;
    const ProfileRange r = profile_range(window_, bins_.size());
    double poc = r.lo, vah = r.lo, val = r.lo;
    if (!r.flat) {
      bin_volume(window_, r, bins_);
      const std::size_t p = first_max(bins_);
      std::size_t a, b;
      value_area_bins(bins_, p, pct_, a, b);
      poc = r.lo + (static_cast<double>(p) + 0.5) * r.width;
      vah = r.lo + (static_cast<double>(b) + 0.5) * r.width;
      val = r.lo + (static_cast<double>(a) + 0.5) * r.width;
    }
    outs_[0].value = poc;
    outs_[1].value = vah;
    outs_[2].value = val;
    return poc;
  }
  std::span<const Output> outputs() const override { return outs_; }
  std::size_t warmup() const override { return window_.capacity(); }

 private:
  Window<Candle> window_;
  std::vector<double> bins_;
  double pct_;
  std::array<Output, 3> outs_{{{"poc", 0.0}, {"vah", 0.0}, {"val", 0.0}}};
};

}  // namespace

// period and bins size buffers: above MAX_PERIOD they are rejected with the common message.
Built make_composite_profile(Count period, Count bins, Real value_area_pct) {
  QUORVA_CHECK(check_period(period));
  QUORVA_CHECK(check_period(bins));
  const double pct = value_area_pct;
  if (!std::isfinite(pct) || !(pct > 0.0) || !(pct <= 1.0)) {
    return Err{IndicatorError::invalid_parameter("value_area_pct must be in (0, 1]")};
  }
  return make<CompositeProfile>(period, bins, pct);
}

}  // namespace quorva::indicators
