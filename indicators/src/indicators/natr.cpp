// Natr: the average true range in percent of the close, Atr * 100 / C. A close of 0 leaves the
// ratio undefined: the average still advances but that bar yields nothing.
#include <cstring>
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
    // Every ratio is taken, then the rows of a zero close replaced, four lanes at a time written
    // out as vectors (the compiler left the branchy form scalar).
    using V = double __attribute__((vector_size(32)));
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const V nans = {nan, nan, nan, nan};
    const std::size_t n = to - from;
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
      V a;
      V cv;
      std::memcpy(&a, out + i, sizeof a);
      std::memcpy(&cv, c + i, sizeof cv);
      const V r = cv == 0.0 ? nans : a * 100.0 / cv;
      std::memcpy(out + i, &r, sizeof r);
    }
    for (; i < n; ++i) out[i] = c[i] == 0.0 ? nan : out[i] * 100.0 / c[i];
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
