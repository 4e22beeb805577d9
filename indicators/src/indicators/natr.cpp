// Natr: the average true range in percent of the close, Atr * 100 / C. A close of 0 leaves the
// ratio undefined: the average still advances but that bar yields nothing.
#include <limits>

#include "core/series.hpp"
#include "core/true_range.hpp"

namespace quorva::indicators {

namespace {

class Natr final : public BarSeries<Natr> {
 public:
  explicit Natr(std::size_t period) : atr_(period), period_(period) {}

  std::optional<double> step(const Candle& bar) {
    const std::optional<double> atr = atr_.push(bar);
    if (!atr || bar.close == 0.0) return std::nullopt;
    return *atr * 100.0 / bar.close;
  }
  // Long runs: each later stretch of the converging chain settles over ~560 rows first.
  static constexpr std::size_t kRunRows = 4 * kChunk;
  // The average over the chunk first, then the ratios in a vectorisable pass.
  void run_valid(const ColumnBlock& b, std::size_t from, std::size_t to) {
    double* out = b.out + from;
    const double* c = b.close + from;
    atr_.run((b.high ? b.high : b.close) + from, (b.low ? b.low : b.close) + from, c, to - from,
             out);
    for (std::size_t i = 0; i < to - from; ++i) {
      out[i] = c[i] == 0.0 ? std::numeric_limits<double>::quiet_NaN() : out[i] * 100.0 / c[i];
    }
  }
  std::size_t warmup() const override { return period_; }

 private:
  AtrState atr_;
  std::size_t period_;
};

}  // namespace

Built make_natr(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<Natr>(period);
}

}  // namespace quorva::indicators
