// Atr: Wilder's average true range over `period` bars, seeded with the mean of the first
// `period` true ranges (H - L on the first bar, afterwards max(H - L, |H - Cp|, |L - Cp|)).
#include "core/series.hpp"
#include "core/true_range.hpp"

namespace quorva::indicators {

namespace {

class Atr final : public BarSeries<Atr> {
 public:
  explicit Atr(std::size_t period) : atr_(period), period_(period) {}

  std::optional<double> step(const Candle& bar) { return atr_.push(bar); }
  // Long runs: each later stretch of the converging chain settles over ~560 rows first.
  static constexpr std::size_t kRunRows = 4 * kChunk;
  void run_valid(const ColumnBlock& b, std::size_t from, std::size_t to) {
    atr_.run((b.high ? b.high : b.close) + from, (b.low ? b.low : b.close) + from, b.close + from,
             to - from, b.out + from);
  }
  std::size_t warmup() const override { return period_; }

 private:
  AtrState atr_;
  std::size_t period_;
};

}  // namespace

Built make_atr(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<Atr>(period);
}

}  // namespace quorva::indicators
