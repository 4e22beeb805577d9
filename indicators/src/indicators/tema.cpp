// Tema: triple exponential average, 3 * e1 - 3 * e2 + e3 over a cascade of three EMAs.
#include "core/ema_cascade.hpp"
#include "core/scratch.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class Tema final : public CloseSeries<Tema> {
 public:
  explicit Tema(std::size_t period) : ema_(period), period_(period) {}

  std::optional<double> step(double x) {
    if (!ema_.push(x)) return std::nullopt;
    return 3.0 * ema_.value(0) - 3.0 * ema_.value(1) + ema_.value(2);
  }
  // Long runs: each later stretch of a converging average settles over several hundred rows.
  static constexpr std::size_t kRunRows = 4 * kChunk;
  void run_finite(const ColumnBlock& b, std::size_t from, std::size_t to) {
    std::size_t i = from;
    for (; i < to && !ema_.ready(); ++i) step_closes(*this, b, i, i + 1);
    const std::size_t n = to - i;
    double* e3 = b.out + i;
    double* e1 = fit(scratch_, 2 * n);
    double* e2 = e1 + n;
    if (!ema_.run(b.close + i, n, {e1, e2, e3})) {
      step_closes(*this, b, i, to);
      return;
    }
    for (std::size_t k = 0; k < n; ++k) e3[k] = 3.0 * e1[k] - 3.0 * e2[k] + e3[k];
  }
  std::size_t warmup() const override { return 3 * period_ - 2; }

 private:
  EmaCascade<3> ema_;
  std::size_t period_;
  std::vector<double> scratch_;  // the first two stages over a run, sized by the first long run
};

}  // namespace

Built make_tema(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<Tema>(period);
}

}  // namespace quorva::indicators
