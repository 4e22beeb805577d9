// AtrTrailingStop: a stop ATR x multiplier away from the close that trails on the trend side and
// jumps to the other side when the close crosses it.
#include <algorithm>

#include "core/series.hpp"
#include "core/true_range.hpp"

namespace quorva::indicators {

namespace {

class AtrTrailingStop final : public BarSeries<AtrTrailingStop> {
 public:
  AtrTrailingStop(std::size_t n, double k) : n_(n), atr_(n), k_(k) {}

  std::optional<double> step(const Candle& bar) {
    const auto atr = atr_.push(bar);
    if (!atr) return std::nullopt;
    const double c = bar.close;
    const double d = *atr * k_;
    if (!seeded_) {
      seeded_ = true;
      stop_ = c - d;
    } else {
      const double s = stop_;
      const double p = prev_close_;
      if (c > s) {
        const double cand = c - d;
        stop_ = p > s ? std::max(cand, s) : cand;
      } else {
        const double cand = c + d;
        stop_ = (s > c && s > p) ? std::min(cand, s) : cand;
      }
    }
    prev_close_ = c;
    return stop_;
  }

  std::size_t warmup() const override { return n_; }

 private:
  std::size_t n_;
  AtrState atr_;
  double k_;
  bool seeded_ = false;
  double stop_ = 0.0;
  double prev_close_ = 0.0;
};

}  // namespace

Built make_atr_trailing_stop(Count period, Real multiplier) {
  QUORVA_CHECK(check_period(period));
  QUORVA_CHECK(check_multiplier(multiplier));
  return make<AtrTrailingStop>(period, multiplier);
}

}  // namespace quorva::indicators
