// Donchian: the highest high and lowest low of the last n bars and their middle.
#include <array>

#include "core/extremes.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

// Each bar's high and low enter two windows of n bars that fill together. Once they are full, the
// highest high, the lowest low and the midpoint between them are written to the upper, middle and
// lower outputs, and the upper line is returned.
class Donchian final : public BarSeries<Donchian> {
 public:
  explicit Donchian(std::size_t n) : highs_(n), lows_(n) {}

  std::optional<double> step(const Candle& bar) {
    highs_.push(bar.high);
    lows_.push(bar.low);
    // Both windows are built with n and pushed on every bar, so checking the highs alone covers
    // the lows.
    if (!highs_.full()) return std::nullopt;
    const double upper = window_max(highs_);
    const double lower = window_min(lows_);
    outs_[0].value = upper;
    outs_[1].value = (upper + lower) * 0.5;
    outs_[2].value = lower;
    return upper;
  }

  std::size_t warmup() const override { return highs_.capacity(); }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  Window<double> highs_;
  Window<double> lows_;
  std::array<Output, 3> outs_{{{"upper", 0.0}, {"middle", 0.0}, {"lower", 0.0}}};
};

}  // namespace

Built make_donchian(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<Donchian>(period);
}

}  // namespace quorva::indicators
