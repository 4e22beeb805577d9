// Dema: double exponential average, 2 * e1 - e2 with e2 the EMA of e1.
#include "core/ema_cascade.hpp"
#include "core/scratch.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class Dema final : public CloseSeries<Dema> {
 public:
  explicit Dema(std::size_t period) : ema_(period), period_(period) {}

  std::optional<double> step(double x) {
    if (!ema_.push(x)) return std::nullopt;
    return 2.0 * ema_.value(0) - ema_.value(1);
  }
  // Long runs: each later stretch of a converging average settles over several hundred rows.
  static constexpr std::size_t kRunRows = 4 * kChunk;
  void run_finite(const ColumnBlock& b, std::size_t from, std::size_t to) {
    std::size_t i = from;
    for (; i < to && !ema_.ready(); ++i) step_closes(*this, b, i, i + 1);
    const std::size_t n = to - i;
    double* e2 = b.out + i;
    double* e1 = fit(scratch_, n);
    if (!ema_.run(b.close + i, n, {e1, e2})) {
      step_closes(*this, b, i, to);
      return;
    }
    for (std::size_t k = 0; k < n; ++k) e2[k] = 2.0 * e1[k] - e2[k];
  }
  std::size_t warmup() const override { return 2 * period_ - 1; }

 private:
  EmaCascade<2> ema_;
  std::size_t period_;
  std::vector<double> scratch_;  // the first stage over a run, sized by the first long run
};

}  // namespace

Built make_dema(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<Dema>(period);
}

}  // namespace quorva::indicators
