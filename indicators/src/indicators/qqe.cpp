// Qqe: the quantitative qualitative estimation. rsi_ma = EMA(smoothing) of RSI(period); its
// absolute one-step change is smoothed twice by EMA(2 * period - 1) and scaled by `factor` into
// the band width dar. The long band rsi_ma - dar only rises and the short band rsi_ma + dar only
// falls while rsi_ma stays on their side; the trend turns up when rsi_ma closes above the previous
// short band and down when it closes below the previous long band (starting up). The trailing
// line is the long band in an up trend and the short band in a down trend. The value is rsi_ma.
#include <algorithm>
#include <array>
#include <cmath>

#include "core/rsi_state.hpp"
#include "core/series.hpp"
#include "core/smoothing.hpp"

namespace quorva::indicators {

namespace {

class Qqe final : public CloseSeries<Qqe> {
 public:
  Qqe(std::size_t period, std::size_t smoothing, double factor)
      : rsi_(period),
        rsi_ma_(smoothing),
        atr_(2 * period - 1),
        dar_(2 * period - 1),
        factor_(factor),
        warmup_(5 * period + smoothing - 3) {}

  std::optional<double> step(double x) {
    auto r = rsi_.push(x);
    if (!r) return std::nullopt;
    auto m = rsi_ma_.push(*r);
    if (!m) return std::nullopt;
    const double ma = *m;
    if (!has_prev_ma_) {
      prev_ma_ = ma;
      has_prev_ma_ = true;
      return std::nullopt;
    }
    const double change = std::fabs(ma - prev_ma_);
    const double prev_ma = prev_ma_;
    prev_ma_ = ma;
    auto a = atr_.push(change);
    if (!a) return std::nullopt;
    auto d = dar_.push(*a);
    if (!d) return std::nullopt;
    const double dar = *d * factor_;
    const double new_long = ma - dar;
    const double new_short = ma + dar;
    if (!has_bands_) {
      long_ = new_long;
      short_ = new_short;
      has_bands_ = true;
    } else {
      const double prev_long = long_;
      const double prev_short = short_;
      long_ = (prev_ma > prev_long && ma > prev_long) ? std::max(prev_long, new_long) : new_long;
      short_ =
          (prev_ma < prev_short && ma < prev_short) ? std::min(prev_short, new_short) : new_short;
      if (ma > prev_short) {
        up_ = true;
      } else if (ma < prev_long) {
        up_ = false;
      }
    }
    outs_[0].value = ma;
    outs_[1].value = up_ ? long_ : short_;
    return ma;
  }
  std::span<const Output> outputs() const override { return outs_; }
  std::size_t warmup() const override { return warmup_; }

 private:
  RsiState rsi_;
  EmaSeed rsi_ma_;
  EmaSeed atr_;
  EmaSeed dar_;
  double factor_;
  std::size_t warmup_;
  bool has_prev_ma_ = false;
  double prev_ma_ = 0.0;
  bool has_bands_ = false;
  double long_ = 0.0;
  double short_ = 0.0;
  bool up_ = true;
  std::array<Output, 2> outs_{{{"rsi_ma", 0.0}, {"trailing_line", 0.0}}};
};

}  // namespace

Built make_qqe(Count period, Count smoothing, Real factor) {
  QUORVA_CHECK(check_period(period));
  QUORVA_CHECK(check_period(smoothing));
  QUORVA_CHECK(check_multiplier(factor));
  return make<Qqe>(period, smoothing, factor);
}

}  // namespace quorva::indicators
