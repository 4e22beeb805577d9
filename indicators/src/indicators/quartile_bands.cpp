// QuartileBands: the interpolated quartiles of the last n closes.
#include <array>
#include <vector>

#include "core/order_stats.hpp"
#include "core/quantile.hpp"
#include "core/scratch.hpp"
#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class QuartileBands final : public CloseSeries<QuartileBands> {
 public:
  explicit QuartileBands(std::size_t n) : window_(n), scratch_(bounded_scratch(n)) {}

  std::optional<double> step(double x) {
    window_.push(x);
    if (!window_.full()) return std::nullopt;
    // The scratch buffer is fitted to the window's size before the copy, because the loop below
    // writes one slot for each held close.
    fit(scratch_, window_.size());
    std::size_t i = 0;
    // The closes are copied out and sorted in the scratch buffer, not in the window, so the window
    // keeps its oldest-to-newest order for the next pushes.
    window_.for_each([&](double v) { scratch_[i++] = v; });
    sort_total(scratch_);
    outs_[0].value = interpolated_quantile(scratch_, 0.75);
    outs_[1].value = interpolated_quantile(scratch_, 0.5);
    outs_[2].value = interpolated_quantile(scratch_, 0.25);
    // All three quartiles are stored in outs_ before returning, and the upper quartile is also the
    // main value.
    return outs_[0].value;
  }

  std::size_t warmup() const override { return window_.capacity(); }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  Window<double> window_;
  std::vector<double> scratch_;
  std::array<Output, 3> outs_{{{"upper", 0.0}, {"middle", 0.0}, {"lower", 0.0}}};
};

}  // namespace

Built make_quartile_bands(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<QuartileBands>(period);
}

}  // namespace quorva::indicators
