// AtrRatchet: an ATR stop that ratchets towards price as the trend ages. Parameters: ATR period,
// initial multiple m0 and increment s. At the start of a trend (the first value, or a flip) the
// stop sits m0 ATRs beyond the bar (high - m0 x ATR long, low + m0 x ATR short). On each later
// bar of the trend, t bars after its start, the multiple is max(m0 - s x t, 0) and the stop moves
// to extreme -/+ multiple x ATR when that is tighter (the extreme is the highest high of a long
// trend, the lowest low of a short one). A close beyond the stop flips the trend.
#include <algorithm>
#include <array>

#include "core/series.hpp"
#include "core/true_range.hpp"

namespace quorva::indicators {

namespace {

class AtrRatchet final : public BarSeries<AtrRatchet> {
 public:
  AtrRatchet(std::size_t n, double m0, double s) : n_(n), atr_(n), m0_(m0), s_(s) {}

  std::optional<double> step(const Candle& bar) {
    const auto atr = atr_.push(bar);
    if (!atr) return std::nullopt;
    const double a = *atr;
    const double c = bar.close;
    if (dir_ == 0) {
      start_long(bar, a);
    } else {
      ++age_;
      const double mult = std::max(m0_ - s_ * static_cast<double>(age_), 0.0);
      if (dir_ > 0) {
        extreme_ = std::max(extreme_, bar.high);
        stop_ = std::max(stop_, extreme_ - mult * a);
        if (c < stop_) start_short(bar, a);
      } else {
        extreme_ = std::min(extreme_, bar.low);
        stop_ = std::min(stop_, extreme_ + mult * a);
        if (c > stop_) start_long(bar, a);
      }
    }
    outs_[0].value = stop_;
    outs_[1].value = static_cast<double>(dir_);
    return stop_;
  }

  std::size_t warmup() const override { return n_; }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  void start_long(const Candle& bar, double a) {
    dir_ = 1;
    age_ = 0;
    extreme_ = bar.high;
    stop_ = bar.high - m0_ * a;
  }
  void start_short(const Candle& bar, double a) {
    dir_ = -1;
    age_ = 0;
    extreme_ = bar.low;
    stop_ = bar.low + m0_ * a;
  }

  std::size_t n_;
  AtrState atr_;
  double m0_;
  double s_;
  int dir_ = 0;  // 0 until the first value
  std::uint64_t age_ = 0;
  double extreme_ = 0.0;
  double stop_ = 0.0;
  std::array<Output, 2> outs_{{{"value", 0.0}, {"direction", 0.0}}};
};

}  // namespace

Built make_atr_ratchet(Count period, Real initial_multiple, Real increment) {
  QUORVA_CHECK(check_period(period));
  QUORVA_CHECK(check_multiplier(initial_multiple));
  QUORVA_CHECK(check_multiplier(increment));
  return make<AtrRatchet>(period, initial_multiple, increment);
}

}  // namespace quorva::indicators
