// Tsv: time-segmented volume, the sum over `period` bars of (close - previous close) x volume.
// The first bar only stores the close.
#include "core/series.hpp"
#include "core/window_sums.hpp"

namespace quorva::indicators {

namespace {

class Tsv final : public BarSeries<Tsv> {
 public:
  explicit Tsv(std::size_t period) : terms_(period) {}

  std::optional<double> step(const Candle& bar) {
    if (!has_prev_) {
      prev_close_ = bar.close;
      has_prev_ = true;
      return std::nullopt;
    }
    terms_.push({(bar.close - prev_close_) * bar.volume});
    prev_close_ = bar.close;
    if (!terms_.full()) return std::nullopt;
    return terms_.sum();
  }
  std::size_t warmup() const override { return terms_.period() + 1; }

 private:
  WindowSums<1> terms_;
  bool has_prev_ = false;
  double prev_close_ = 0.0;
};

}  // namespace

Built make_tsv(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<Tsv>(period);
}

}  // namespace quorva::indicators
