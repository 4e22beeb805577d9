// DemandIndex: buying against selling pressure over `period` bars, in [-100, 100].
//
// Per bar after the first (which only stores the close): A = mean high - low range of the last
// `period` bars (of all bars so far while fewer), K = 3 x close / A x |close - previous close| /
// previous close (0 when A or the previous close is 0). On a rising close buying pressure is the
// volume and selling pressure volume x exp(-K); on a falling close the other way round; unchanged,
// both are the volume. With BP and SP summed over `period` bars, the value is 100 x (BP - SP) /
// max(BP, SP), 0 when both are 0.
#include <algorithm>
#include <cmath>

#include "core/series.hpp"
#include "core/window_sums.hpp"

namespace quorva::indicators {

namespace {

class DemandIndex final : public BarSeries<DemandIndex> {
 public:
  explicit DemandIndex(std::size_t period) : ranges_(period), pressure_(period) {}

  std::optional<double> step(const Candle& bar) {
    ranges_.push({bar.high - bar.low});
    if (!has_prev_) {
      prev_close_ = bar.close;
      has_prev_ = true;
      return std::nullopt;
    }
    const double c = bar.close;
    const double a = ranges_.sum() / static_cast<double>(ranges_.window().size());
    double k = 0.0;
    if (a != 0.0 && prev_close_ != 0.0) k = 3.0 * c / a * std::fabs(c - prev_close_) / prev_close_;
    const double v = bar.volume;
    const double weak = std::isfinite(k) ? v * std::exp(-std::fabs(k)) : 0.0;
    double bp = v;
    double sp = v;
    if (c > prev_close_) sp = weak;
    if (c < prev_close_) bp = weak;
    prev_close_ = c;
    pressure_.push({bp, sp});
    if (!pressure_.full()) return std::nullopt;
    const double b = pressure_.sum(0);
    const double s = pressure_.sum(1);
    const double top = std::max(b, s);
    if (top == 0.0) return 0.0;
    return 100.0 * (b - s) / top;
  }
  std::size_t warmup() const override { return pressure_.period() + 1; }

 private:
  WindowSums<1> ranges_;
  WindowSums<2> pressure_;
  bool has_prev_ = false;
  double prev_close_ = 0.0;
};

}  // namespace

Built make_demand_index(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<DemandIndex>(period);
}

}  // namespace quorva::indicators
