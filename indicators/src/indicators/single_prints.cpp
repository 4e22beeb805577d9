// SinglePrints: the number of price bins touched by exactly one of the last `period` bars, the
// window's range being split into `bins` bins and every bar counting once in each bin from its
// low to its high whatever its volume. A flat window gives 0.
#include <vector>

#include "core/profile_bins.hpp"
#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class SinglePrints final : public BarSeries<SinglePrints> {
 public:
  SinglePrints(std::size_t period, std::size_t bins) : window_(period), counts_(bins) {}

  std::optional<double> step(const Candle& bar) {
    window_.push(bar);
    if (!window_.full()) return std::nullopt;
    const ProfileRange r = profile_range(window_, counts_.size());
    if (r.flat) return 0.0;
    bin_bars(window_, r, counts_);
    std::size_t singles = 0;
    for (std::size_t c : counts_) singles += c == 1 ? 1 : 0;
    return static_cast<double>(singles);
  }
  std::size_t warmup() const override { return window_.capacity(); }

 private:
  Window<Candle> window_;
  std::vector<std::size_t> counts_;
};

}  // namespace

// period and bins size buffers: above MAX_PERIOD they are rejected with the common message.
Built make_single_prints(Count period, Count bins) {
  QUORVA_CHECK(check_period(period));
  QUORVA_CHECK(check_period(bins));
  return make<SinglePrints>(period, bins);
}

}  // namespace quorva::indicators
