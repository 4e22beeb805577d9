// SuperTrend: final bands k ATRs around the bar's midpoint that only tighten while the close
// stays inside them; the line is the lower band in an up-trend and the upper band in a
// down-trend, and the trend flips when the close crosses the active band.
#include <array>

#include "core/order_stats.hpp"
#include "core/series.hpp"
#include "core/true_range.hpp"

namespace quorva::indicators {

namespace {

class SuperTrend final : public BarSeries<SuperTrend> {
 public:
  SuperTrend(std::size_t n, double k) : n_(n), atr_(n), k_(k) {}

  std::optional<double> step(const Candle& bar) {
    const auto atr = atr_.push(bar);
    if (!atr) return std::nullopt;
    const double c = bar.close;
    const double mid = midpoint(bar.high, bar.low);
    const double bu = mid + k_ * *atr;
    const double bl = mid - k_ * *atr;
    if (dir_ == 0) {
      fu_ = bu;
      fl_ = bl;
      dir_ = 1;
    } else {
      fu_ = (bu < fu_ || prev_close_ > fu_) ? bu : fu_;
      fl_ = (bl > fl_ || prev_close_ < fl_) ? bl : fl_;
      if (dir_ < 0) {
        if (c > fu_) dir_ = 1;
      } else if (c < fl_) {
        dir_ = -1;
      }
    }
    prev_close_ = c;
    outs_[0].value = dir_ > 0 ? fl_ : fu_;
    outs_[1].value = static_cast<double>(dir_);
    return outs_[0].value;
  }

  std::size_t warmup() const override { return n_; }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  std::size_t n_;
  AtrState atr_;
  double k_;
  int dir_ = 0;  // 0 until the first value
  double fu_ = 0.0;
  double fl_ = 0.0;
  double prev_close_ = 0.0;
  std::array<Output, 2> outs_{{{"value", 0.0}, {"direction", 0.0}}};
};

}  // namespace

Built make_super_trend(Count period, Real multiplier) {
  QUORVA_CHECK(check_period(period));
  QUORVA_CHECK(check_multiplier(multiplier));
  return make<SuperTrend>(period, multiplier);
}

}  // namespace quorva::indicators
