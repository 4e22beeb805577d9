// Trix: the one-step percentage change of a triple EMA cascade; the first triple-smoothed value
// is only remembered. A previous value of 0 gives 0.
#include "core/ema_cascade.hpp"
#include "core/scratch.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class Trix final : public CloseSeries<Trix> {
 public:
  explicit Trix(std::size_t period) : ema_(period), period_(period) {}

  std::optional<double> step(double x) {
    if (!ema_.push(x)) return std::nullopt;
    const double e3 = ema_.value(2);
    if (!has_prev_) {
      prev_ = e3;
      has_prev_ = true;
      return std::nullopt;
    }
    const double prev = prev_;
    prev_ = e3;
    if (prev == 0.0) return 0.0;
    return (e3 - prev) * 100.0 / prev;
  }
  // Long runs: each later stretch of a converging average settles over several hundred rows.
  static constexpr std::size_t kRunRows = 4 * kChunk;
  void run_finite(const ColumnBlock& b, std::size_t from, std::size_t to) {
    std::size_t i = from;
    for (; i < to && !(ema_.ready() && has_prev_); ++i) step_closes(*this, b, i, i + 1);
    const std::size_t n = to - i;
    double* e1 = fit(scratch_, 3 * n);
    double* e2 = e1 + n;
    double* e3 = e2 + n;
    if (!ema_.run(b.close + i, n, {e1, e2, e3})) {
      step_closes(*this, b, i, to);
      return;
    }
    double* out = b.out + i;
    for (std::size_t k = 0; k < n; ++k) {
      const double prev = k == 0 ? prev_ : e3[k - 1];
      out[k] = prev == 0.0 ? 0.0 : (e3[k] - prev) * 100.0 / prev;
    }
    if (n > 0) prev_ = e3[n - 1];
  }
  std::size_t warmup() const override { return 3 * period_ - 1; }

 private:
  EmaCascade<3> ema_;
  std::size_t period_;
  bool has_prev_ = false;
  double prev_ = 0.0;
  std::vector<double> scratch_;  // the three stages over a run, sized by the first long run
};

}  // namespace

Built make_trix(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<Trix>(period);
}

}  // namespace quorva::indicators
