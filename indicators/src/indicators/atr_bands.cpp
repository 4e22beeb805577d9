// AtrBands: the close plus and minus ATR x multiplier.
#include <array>

#include "core/series.hpp"
#include "core/true_range.hpp"

namespace quorva::indicators {

namespace {

class AtrBands final : public BarSeries<AtrBands> {
 public:
  AtrBands(std::size_t n, double k) : n_(n), atr_(n), k_(k) {}

  // Gives nothing until the ATR has a value; then the bands sit ATR x k either side of the close,
  // e.g. close 100, ATR 2, k 1.5 give 103, 100 and 97, and the upper band is the returned value.
  std::optional<double> step(const Candle& bar) {
    const auto atr = atr_.push(bar);
    if (!atr) return std::nullopt;
    const double d = *atr * k_;
    outs_[0].value = bar.close + d;
    outs_[1].value = bar.close;
    outs_[2].value = bar.close - d;
    return outs_[0].value;
  }

  std::size_t warmup() const override { return n_; }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  std::size_t n_;
  AtrState atr_;
  double k_;
  // Last bands written by step, read through outputs(); all 0 before the first value.
  std::array<Output, 3> outs_{{{"upper", 0.0}, {"middle", 0.0}, {"lower", 0.0}}};
};

}  // namespace

Built make_atr_bands(Count period, Real multiplier) {
  QUORVA_CHECK(check_period(period));
  QUORVA_CHECK(check_multiplier(multiplier));
  return make<AtrBands>(period, multiplier);
}

}  // namespace quorva::indicators
