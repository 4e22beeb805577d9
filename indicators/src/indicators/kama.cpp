// Kama: Kaufman's adaptive average. Over a window of n + 1 closes the efficiency ratio
// ER = |x - oldest| / sum |consecutive differences| (0 when the sum is 0) sets the smoothing
// constant sc = (ER * (f - s) + s)^2 between the fast and slow EMA constants.
#include <array>
#include <cmath>

#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class Kama final : public CloseSeries<Kama> {
 public:
  Kama(std::size_t n, std::size_t fast, std::size_t slow)
      : closes_(n + 1),
        fast_(2.0 / (static_cast<double>(fast) + 1.0)),
        slow_(2.0 / (static_cast<double>(slow) + 1.0)) {}

  std::optional<double> step(double x) {
    closes_.push(x);
    if (!closes_.full()) return std::nullopt;
    double volatility = 0.0;
    for (std::size_t i = 1; i < closes_.size(); ++i)
      volatility += std::fabs(closes_[i] - closes_[i - 1]);
    const double change = std::fabs(x - closes_.oldest());
    const double er = volatility == 0.0 ? 0.0 : change / volatility;
    const double a = er * (fast_ - slow_) + slow_;
    const double sc = a * a;
    const double prev = has_value_ ? value_ : closes_.oldest();
    value_ = sc * (x - prev) + prev;
    has_value_ = true;
    return value_;
  }
  // Once the window holds rows of the chunk alone: the absolute differences once, then one loop
  // whose recurrence is the only serial chain. Each row's volatility (summed in window order, as
  // the step sums it, so the bits agree), ratio and constant depend on the closes alone: the
  // processor computes them for rows ahead while the chain waits on its latency.
  void run_finite(const ColumnBlock& b, std::size_t from, std::size_t to) {
    const std::size_t cap = closes_.capacity();
    if (to - from < 2 * cap) {
      step_closes(*this, b, from, to);
      return;
    }
    const std::size_t n = cap - 1;
    const std::size_t head = from + cap;
    step_closes(*this, b, from, head);
    const double* x = b.close;
    std::array<double, kChunk> diffs;  // diffs[j - from] = |x[j] - x[j - 1]|
    for (std::size_t j = from + 1; j < to; ++j) diffs[j - from] = std::fabs(x[j] - x[j - 1]);
    const std::size_t len = to - head;
    const double span = fast_ - slow_;
    double value = value_;
    for (std::size_t k = 0; k < len; ++k) {
      const std::size_t i = head + k;
      const double xi = x[i];
      double volatility = 0.0;
      const double* d = diffs.data() + (head - from) + k + 1 - n;
      for (std::size_t t = 0; t < n; ++t) volatility += d[t];
      const double change = std::fabs(xi - x[i - n]);
      const double er = volatility == 0.0 ? 0.0 : change / volatility;
      const double a = er * span + slow_;
      value = a * a * (xi - value) + value;
      b.out[i] = value;
    }
    value_ = value;
    closes_.clear();
    for (std::size_t i = to - cap; i < to; ++i) closes_.push(x[i]);
  }
  std::size_t warmup() const override { return closes_.capacity(); }

 private:
  Window<double> closes_;
  double fast_;
  double slow_;
  bool has_value_ = false;
  double value_ = 0.0;
};

}  // namespace

// The efficiency period sizes the window and so is bounded by MAX_PERIOD; the fast and slow
// periods only set constants.
Built make_kama(Count period, Count fast, Count slow) {
  QUORVA_CHECK(check_period(period));
  if (fast == 0 || slow == 0) return Err{IndicatorError::zero_period()};
  if (!(fast < slow))
    return Err{IndicatorError::invalid_period("KAMA fast period must be strictly less than slow")};
  return make<Kama>(period, fast, slow);
}

}  // namespace quorva::indicators
