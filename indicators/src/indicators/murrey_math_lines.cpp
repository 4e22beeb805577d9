// MurreyMathLines: the range of the last n bars cut into eighths, from the 8/8 line (highest
// high) down to the 0/8 line (lowest low).
#include <array>

#include "core/extremes.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class MurreyMathLines final : public BarSeries<MurreyMathLines> {
 public:
  explicit MurreyMathLines(std::size_t n) : highs_(n), lows_(n) {}

  std::optional<double> step(const Candle& bar) {
    highs_.push(bar.high);
    lows_.push(bar.low);
    // Checking highs_ alone suffices because lows_ fills in lockstep.
    if (!highs_.full()) return std::nullopt;
    const double hh = window_max(highs_);
    const double ll = window_min(lows_);
    // A flat window (hh == ll) gives a step of 0, so all nine lines equal ll.
    const double step = (hh - ll) * 0.125;
    for (std::size_t i = 0; i < outs_.size(); ++i) {
      // i never exceeds 8 here, so the unsigned 8 - i never wraps.
      outs_[i].value = ll + static_cast<double>(8 - i) * step;
    }
    return outs_[0].value;
  }

  std::size_t warmup() const override { return highs_.capacity(); }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  Window<double> highs_;
  Window<double> lows_;
  // Listed top-down so that slot i holds the (8 - i)/8 line.
  std::array<Output, 9> outs_{{{"mm8_8", 0.0},
                               {"mm7_8", 0.0},
                               {"mm6_8", 0.0},
                               {"mm5_8", 0.0},
                               {"mm4_8", 0.0},
                               {"mm3_8", 0.0},
                               {"mm2_8", 0.0},
                               {"mm1_8", 0.0},
                               {"mm0_8", 0.0}}};
};

}  // namespace

Built make_murrey_math_lines(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<MurreyMathLines>(period);
}

}  // namespace quorva::indicators
