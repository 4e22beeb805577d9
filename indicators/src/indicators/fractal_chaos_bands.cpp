// FractalChaosBands: the level of the most recent fractal high (a bar whose high is strictly
// above the k highs on each side) and fractal low; yields once both have been seen.
#include <array>

#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class FractalChaosBands final : public BarSeries<FractalChaosBands> {
 public:
  explicit FractalChaosBands(std::size_t k) : k_(k), highs_(2 * k + 1), lows_(2 * k + 1) {}

  std::optional<double> step(const Candle& bar) {
    highs_.push(bar.high);
    lows_.push(bar.low);
    if (!highs_.full()) return std::nullopt;
    const double ch = highs_[k_];
    const double cl = lows_[k_];
    bool top = true;
    bool bottom = true;
    for (std::size_t i = 0; i < highs_.size(); ++i) {
      if (i == k_) continue;
      if (!(ch > highs_[i])) top = false;
      if (!(cl < lows_[i])) bottom = false;
    }
    if (top) {
      upper_ = ch;
      has_upper_ = true;
    }
    if (bottom) {
      lower_ = cl;
      has_lower_ = true;
    }
    if (!has_upper_ || !has_lower_) return std::nullopt;
    outs_[0].value = upper_;
    outs_[1].value = lower_;
    return upper_;
  }

  std::size_t warmup() const override { return highs_.capacity(); }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  std::size_t k_;
  Window<double> highs_;
  Window<double> lows_;
  bool has_upper_ = false;
  bool has_lower_ = false;
  double upper_ = 0.0;
  double lower_ = 0.0;
  std::array<Output, 2> outs_{{{"upper", 0.0}, {"lower", 0.0}}};
};

}  // namespace

Built make_fractal_chaos_bands(Count k) {
  QUORVA_CHECK(check_period(k));
  // The ring holds 2k + 1 bars; that length obeys the window bound too.
  if (k > (MAX_PERIOD - 1) / 2) return Err{IndicatorError::max_period()};
  return make<FractalChaosBands>(k);
}

}  // namespace quorva::indicators
