// DumplingTop and FryPanBottom: rounded tops and bottoms in the last n closes. With f the oldest
// close of the full window, c the current close and g the position (0 = oldest) of the first
// close equal to the extreme h (highest for the top, lowest for the bottom): the top yields -1
// when c < f, n/4 <= g < n - n/4 and c < h; the bottom yields +1 when c > f, g in the same band
// and c > h; otherwise 0.
#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

template <bool Top>
class RoundedPattern {
 public:
  explicit RoundedPattern(std::size_t n) : closes_(n), n_(n) {}

  std::optional<double> push(double c) {
    closes_.push(c);
    if (!closes_.full()) return std::nullopt;
    double h = closes_[0];
    std::size_t g = 0;
    for (std::size_t i = 1; i < n_; ++i) {
      const double v = closes_[i];
      if (Top ? v > h : v < h) {
        h = v;
        g = i;
      }
    }
    const double f = closes_.oldest();
    const bool centred = n_ / 4 <= g && g < n_ - n_ / 4;
    if (Top) return (c < f && centred && c < h) ? -1.0 : 0.0;
    return (c > f && centred && c > h) ? 1.0 : 0.0;
  }
  std::size_t period() const { return n_; }

 private:
  Window<double> closes_;
  std::size_t n_;
};

class DumplingTop final : public BarSeries<DumplingTop> {
 public:
  explicit DumplingTop(std::size_t n) : pattern_(n) {}
  std::optional<double> step(const Candle& bar) { return pattern_.push(bar.close); }
  std::size_t warmup() const override { return pattern_.period(); }

 private:
  RoundedPattern<true> pattern_;
};

class FryPanBottom final : public BarSeries<FryPanBottom> {
 public:
  explicit FryPanBottom(std::size_t n) : pattern_(n) {}
  std::optional<double> step(const Candle& bar) { return pattern_.push(bar.close); }
  std::size_t warmup() const override { return pattern_.period(); }

 private:
  RoundedPattern<false> pattern_;
};

}  // namespace

Built make_dumpling_top(Count period) {
  QUORVA_CHECK(check_period(period));
  if (period < 5) return Err{IndicatorError::invalid_period("dumpling top needs period >= 5")};
  return make<DumplingTop>(period);
}

Built make_fry_pan_bottom(Count period) {
  QUORVA_CHECK(check_period(period));
  if (period < 5)
    return Err{IndicatorError::invalid_period("frying pan bottom needs period >= 5")};
  return make<FryPanBottom>(period);
}

}  // namespace quorva::indicators
