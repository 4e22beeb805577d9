// ProfileShape: where the volume of the last `period` bars peaks within their price range, split
// into `bins` bins: -1 when the first fullest bin lies in the lowest third (index below B / 3),
// +1 in the highest third (index at least B - B / 3), 0 otherwise. A flat window counts as
// peaking in bin 0.
#include <vector>

#include "core/profile_bins.hpp"
#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class ProfileShape final : public BarSeries<ProfileShape> {
 public:
  ProfileShape(std::size_t period, std::size_t bins) : window_(period), bins_(bins) {}

  std::optional<double> step(const Candle& bar) {
    window_.push(bar);
    if (!window_.full()) return std::nullopt;
    const ProfileRange r = profile_range(window_, bins_.size());
    std::size_t p = 0;
    if (!r.flat) {
      bin_volume(window_, r, bins_);
      p = first_max(bins_);
    }
    const std::size_t b = bins_.size();
    const std::size_t k = b / 3;
    if (p < k) return -1.0;
    if (p >= b - k) return 1.0;
    return 0.0;
  }
  std::size_t warmup() const override { return window_.capacity(); }

 private:
  Window<Candle> window_;
  std::vector<double> bins_;
};

}  // namespace

// bins sizes a buffer too: above MAX_PERIOD it is rejected with the common message.
Built make_profile_shape(Count period, Count bins) {
  QUORVA_CHECK(check_period(period));
  if (bins < 3) return Err{IndicatorError::invalid_period("profile shape needs bins >= 3")};
  QUORVA_CHECK(check_period(bins));
  return make<ProfileShape>(period, bins);
}

}  // namespace quorva::indicators
