// TdDeMarker: DeMax = max(h - h1, 0) and DeMin = max(l1 - l, 0) over the last n bars give
// mean(DeMax) / (mean(DeMax) + mean(DeMin)), 0.5 when both means are 0. The first bar is only
// remembered, so the first value comes with bar n + 1.
#include <algorithm>
#include <optional>

#include "core/series.hpp"
#include "core/zeroed_window_sums.hpp"

namespace quorva::indicators {

namespace {

class TdDeMarker final : public BarSeries<TdDeMarker> {
 public:
  explicit TdDeMarker(std::size_t n) : sums_(n), n_(static_cast<double>(n)) {}

  std::optional<double> step(const Candle& bar) {
    const bool first = !has_prev_;
    const double h1 = prev_high_;
    const double l1 = prev_low_;
    prev_high_ = bar.high;
    prev_low_ = bar.low;
    has_prev_ = true;
    if (first) return std::nullopt;
    sums_.push({std::max(bar.high - h1, 0.0), std::max(l1 - bar.low, 0.0)});
    if (!sums_.full()) return std::nullopt;
    const double up = sums_.sum(0) / n_;
    const double down = sums_.sum(1) / n_;
    const double den = up + down;
    if (den == 0.0) return 0.5;
    return up / den;
  }
  std::size_t warmup() const override { return sums_.period() + 1; }

 private:
  ZeroedWindowSums<2> sums_;
  double n_;
  bool has_prev_ = false;
  double prev_high_ = 0.0;
  double prev_low_ = 0.0;
};

}  // namespace

Built make_td_de_marker(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<TdDeMarker>(period);
}

}  // namespace quorva::indicators
