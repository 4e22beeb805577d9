// TdRei: the range expansion index. With h2, l2 the high and low of two bars ago, each bar gives
// D = (h - h2) + (l - l2) and A = |h - h2| + |l - l2|; the bar contributes D only when it overlaps
// the bars five or six bars ago (h >= one of their lows and l <= one of their highs), else 0.
// Over the last n bars: 100 x sum(D) / sum(A), 0 when sum(A) is 0. The first six bars are only
// stored, so the first value comes with bar n + 6.
#include <cmath>

#include "core/series.hpp"
#include "core/window.hpp"
#include "core/zeroed_window_sums.hpp"

namespace quorva::indicators {

namespace {

class TdRei final : public BarSeries<TdRei> {
 public:
  explicit TdRei(std::size_t n) : bars_(6), sums_(n) {}

  std::optional<double> step(const Candle& bar) {
    if (!bars_.full()) {
      bars_.push({bar.high, bar.low});
      return std::nullopt;
    }
    const double h = bar.high;
    const double l = bar.low;
    const Hl& b2 = bars_.back(1);
    const Hl& b5 = bars_.back(4);
    const Hl& b6 = bars_.back(5);
    const double dh = h - b2.high;
    const double dl = l - b2.low;
    const double d = dh + dl;
    const double a = std::fabs(dh) + std::fabs(dl);
    const bool qualifies = (h >= b5.low || h >= b6.low) && (l <= b5.high || l <= b6.high);
    sums_.push({qualifies ? d : 0.0, a});
    bars_.push({h, l});
    if (!sums_.full()) return std::nullopt;
    const double sa = sums_.sum(1);
    if (sa == 0.0) return 0.0;
    return 100.0 * sums_.sum(0) / sa;
  }
  std::size_t warmup() const override { return sums_.period() + 6; }

 private:
  struct Hl {
    double high;
    double low;
  };
  Window<Hl> bars_;
  ZeroedWindowSums<2> sums_;
};

}  // namespace

Built make_td_rei(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<TdRei>(period);
}

}  // namespace quorva::indicators
