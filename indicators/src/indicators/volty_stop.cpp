// VoltyStop: the volatility stop. d = ATR(period) x multiplier. The first value starts long with
// the extreme at the close and the stop at close - d. Long: the extreme is the highest close of
// the trend and the stop max(stop, extreme - d); a close below the stop turns short with the
// extreme at the close and the stop at close + d. Short mirrors it with the lowest close.
#include <algorithm>

#include "core/series.hpp"
#include "core/true_range.hpp"

namespace quorva::indicators {

namespace {

class VoltyStop final : public BarSeries<VoltyStop> {
 public:
  VoltyStop(std::size_t n, double k) : n_(n), atr_(n), k_(k) {}

  std::optional<double> step(const Candle& bar) {
    const auto atr = atr_.push(bar);
    if (!atr) return std::nullopt;
    const double c = bar.close;
    const double d = *atr * k_;
    if (dir_ == 0) {
      dir_ = 1;
      extreme_ = c;
      stop_ = c - d;
    } else if (dir_ > 0) {
      extreme_ = std::max(extreme_, c);
      stop_ = std::max(stop_, extreme_ - d);
      if (c < stop_) {
        dir_ = -1;
        extreme_ = c;
        stop_ = c + d;
      }
    } else {
      extreme_ = std::min(extreme_, c);
      stop_ = std::min(stop_, extreme_ + d);
      if (c > stop_) {
        dir_ = 1;
        extreme_ = c;
        stop_ = c - d;
      }
    }
    return stop_;
  }

  std::size_t warmup() const override { return n_; }

 private:
  std::size_t n_;
  AtrState atr_;
  double k_;
  int dir_ = 0;  // 0 until the first value
  double extreme_ = 0.0;
  double stop_ = 0.0;
};

}  // namespace

Built make_volty_stop(Count period, Real multiplier) {
  QUORVA_CHECK(check_period(period));
  QUORVA_CHECK(check_multiplier(multiplier));
  return make<VoltyStop>(period, multiplier);
}

}  // namespace quorva::indicators
