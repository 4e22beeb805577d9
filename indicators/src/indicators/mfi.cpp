// Mfi: the money flow index. The typical price x volume counts as positive flow when the
// typical price rose against the previous bar and negative when it fell (neither when equal);
// over `period` bars, 100 - 100 / (1 + positive / negative). With no negative flow the value is
// 100, or 50 when there is no flow at all. The first bar only sets the previous typical price.
#include "core/series.hpp"
#include "core/typical_price.hpp"
#include "core/window_sums.hpp"

namespace quorva::indicators {

namespace {

class Mfi final : public BarSeries<Mfi> {
 public:
  explicit Mfi(std::size_t period) : flows_(period) {}

  std::optional<double> step(const Candle& bar) {
    const double tp = typical_price(bar);
    if (!has_prev_) {
      prev_tp_ = tp;
      has_prev_ = true;
      return std::nullopt;
    }
    const double flow = tp * bar.volume;
    flows_.push({tp > prev_tp_ ? flow : 0.0, tp < prev_tp_ ? flow : 0.0});
    prev_tp_ = tp;
    if (!flows_.full()) return std::nullopt;
    const double pos = flows_.sum(0);
    const double neg = flows_.sum(1);
    if (neg == 0.0) return pos == 0.0 ? 50.0 : 100.0;
    return 100.0 - 100.0 / (1.0 + pos / neg);
  }
  std::size_t warmup() const override { return flows_.period() + 1; }

 private:
  WindowSums<2> flows_;
  bool has_prev_ = false;
  double prev_tp_ = 0.0;
};

}  // namespace

Built make_mfi(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<Mfi>(period);
}

}  // namespace quorva::indicators
