// Vortex: from the second bar on, VM+ = |h - l1|, VM- = |l - h1| and the true range
// max(h - l, |h - c1|, |l - c1|); over the last n such bars VI+ = sum VM+ / sum TR and
// VI- = sum VM- / sum TR, both 0 when sum TR is 0. The sums are running sums re-summed exactly
// every 16 x n bars. Yields VI+ (outputs plus, minus).
#include <array>
#include <cmath>

#include "core/series.hpp"
#include "core/true_range.hpp"
#include "core/window_sums.hpp"

namespace quorva::indicators {

namespace {

class Vortex final : public BarSeries<Vortex> {
 public:
  explicit Vortex(std::size_t n) : sums_(n) {}

  std::optional<double> step(const Candle& bar) {
    const bool first = !tr_.has_prev();
    const double tr = tr_.push(bar);
    const double vm_plus = std::fabs(bar.high - prev_low_);
    const double vm_minus = std::fabs(bar.low - prev_high_);
    prev_high_ = bar.high;
    prev_low_ = bar.low;
    if (first) return std::nullopt;
    sums_.push({vm_plus, vm_minus, tr});
    if (!sums_.full()) return std::nullopt;
    const double trs = sums_.sum(2);
    outs_[0].value = trs == 0.0 ? 0.0 : sums_.sum(0) / trs;
    outs_[1].value = trs == 0.0 ? 0.0 : sums_.sum(1) / trs;
    return outs_[0].value;
  }
  std::span<const Output> outputs() const override { return outs_; }
  std::size_t warmup() const override { return sums_.period() + 1; }

 private:
  TrueRangeState tr_;
  double prev_high_ = 0.0;
  double prev_low_ = 0.0;
  WindowSums<3> sums_;
  std::array<Output, 2> outs_{{{"plus", 0.0}, {"minus", 0.0}}};
};

}  // namespace

Built make_vortex(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<Vortex>(period);
}

}  // namespace quorva::indicators
