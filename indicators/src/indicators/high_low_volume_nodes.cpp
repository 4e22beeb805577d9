// HighLowVolumeNodes: over the volume profile of the last `period` bars in `bins` price bins,
// "hvn" is the centre of the first fullest bin and "lvn" the centre of the first bin holding the
// smallest positive volume (the high node when no bin holds volume). A flat window gives its one
// price for both. The value is the high node.
#include <array>
#include <vector>

#include "core/profile_bins.hpp"
#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class HighLowVolumeNodes final : public BarSeries<HighLowVolumeNodes> {
 public:
  HighLowVolumeNodes(std::size_t period, std::size_t bins) : window_(period), bins_(bins) {}

  std::optional<double> step(const Candle& bar) {
    window_.push(bar);
    if (!window_.full()) return std::nullopt;
    const ProfileRange r = profile_range(window_, bins_.size());
    double hvn = r.lo, lvn = r.lo;
    if (!r.flat) {
      bin_volume(window_, r, bins_);
      const std::size_t high = first_max(bins_);
      std::size_t low = high;
      bool found = false;
      for (std::size_t i = 0; i < bins_.size(); ++i) {
        if (bins_[i] > 0.0 && (!found || bins_[i] < bins_[low])) {
          low = i;
          found = true;
        }
      }
      hvn = r.lo + (static_cast<double>(high) + 0.5) * r.width;
      lvn = r.lo + (static_cast<double>(low) + 0.5) * r.width;
    }
    outs_[0].value = hvn;
    outs_[1].value = lvn;
    return hvn;
  }
  std::span<const Output> outputs() const override { return outs_; }
  std::size_t warmup() const override { return window_.capacity(); }

 private:
  Window<Candle> window_;
  std::vector<double> bins_;
  std::array<Output, 2> outs_{{{"hvn", 0.0}, {"lvn", 0.0}}};
};

}  // namespace

// period and bins size buffers: above MAX_PERIOD they are rejected with the common message.
Built make_high_low_volume_nodes(Count period, Count bins) {
  QUORVA_CHECK(check_period(period));
  QUORVA_CHECK(check_period(bins));
  return make<HighLowVolumeNodes>(period, bins);
}

}  // namespace quorva::indicators
