// Ema: the exponential moving average, seeded with the mean of the first `period` closes.
#include "core/series.hpp"
#include "core/smoothing.hpp"

namespace quorva::indicators {

namespace {

class Ema final : public CloseSeries<Ema> {
 public:
  explicit Ema(std::size_t period) : ema_(period) {}

  std::optional<double> step(double x) { return ema_.push(x); }
  // Long runs: each later stretch of the converging chain settles over ~560 rows first.
  static constexpr std::size_t kRunRows = 4 * kChunk;
  void run_finite(const ColumnBlock& b, std::size_t from, std::size_t to) {
    ema_.run(b.close + from, to - from, b.out + from);
  }
  std::size_t warmup() const override { return ema_.period(); }

 private:
  EmaSeed ema_;
};

}  // namespace

Built make_ema(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<Ema>(period);
}

}  // namespace quorva::indicators
