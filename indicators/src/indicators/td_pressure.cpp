// TdPressure: each bar gives P = ((c - o) / (h - l)) x volume (0 when h = l); over the last n bars
// the value is (mean(P) x 100) / mean(volume), 0 when the mean volume is 0.
#include <optional>

#include "core/series.hpp"
#include "core/zeroed_window_sums.hpp"

namespace quorva::indicators {

namespace {

class TdPressure final : public BarSeries<TdPressure> {
 public:
  explicit TdPressure(std::size_t n) : sums_(n), n_(static_cast<double>(n)) {}

  std::optional<double> step(const Candle& bar) {
    const double range = bar.high - bar.low;
    const double p = range > 0.0 ? ((bar.close - bar.open) / range) * bar.volume : 0.0;
    sums_.push({p, bar.volume});
    if (!sums_.full()) return std::nullopt;
    const double mean_volume = sums_.sum(1) / n_;
    if (mean_volume == 0.0) return 0.0;
    return (sums_.sum(0) / n_ * 100.0) / mean_volume;
  }
  std::size_t warmup() const override { return sums_.period(); }

 private:
  ZeroedWindowSums<2> sums_;
  double n_;
};

}  // namespace

Built make_td_pressure(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<TdPressure>(period);
}

}  // namespace quorva::indicators
