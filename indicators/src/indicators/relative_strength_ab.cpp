// RelativeStrengthAB: the ratio y / x of the symbol to the reference, with its simple moving
// average over `ma_period` and its Wilder RSI over `rsi_period`. A step is taken when both
// closes are finite, the reference is not 0 and the ratio itself is finite (an overflowing ratio
// would poison the average for good). Yields once both the average and the RSI do.
#include <algorithm>
#include <array>
#include <cmath>

#include "core/pair_series.hpp"
#include "core/rsi_state.hpp"
#include "core/smoothing.hpp"

namespace quorva::indicators {

namespace {

class RelativeStrengthAB final : public PairSeries<RelativeStrengthAB> {
 public:
  RelativeStrengthAB(std::size_t ma, std::size_t rsi) : ma_(ma), rsi_(rsi), rsi_period_(rsi) {}

  static bool accepts(double y, double x) {
    return std::isfinite(y) && std::isfinite(x) && x != 0.0 && std::isfinite(y / x);
  }

  std::optional<double> step(double y, double x) {
    const double ratio = y / x;
    auto m = ma_.push(ratio);
    auto r = rsi_.push(ratio);
    if (!m || !r) return std::nullopt;
    outs_[0].value = ratio;
    outs_[1].value = *m;
    outs_[2].value = *r;
    return ratio;
  }
  std::span<const Output> outputs() const override { return outs_; }
  std::size_t warmup() const override { return std::max(rsi_period_ + 1, ma_.ring().period()); }

 private:
  SmaState ma_;
  RsiState rsi_;
  std::size_t rsi_period_;
  std::array<Output, 3> outs_{{{"ratio", 0.0}, {"ratio_ma", 0.0}, {"ratio_rsi", 0.0}}};
};

}  // namespace

Built make_relative_strength_ab(Count ma_period, Count rsi_period) {
  QUORVA_CHECK(check_period(ma_period));
  QUORVA_CHECK(check_period(rsi_period));
  return make<RelativeStrengthAB>(ma_period, rsi_period);
}

}  // namespace quorva::indicators
