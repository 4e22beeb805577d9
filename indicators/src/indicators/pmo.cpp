// Pmo: the price momentum oscillator. The one-step percentage change r is smoothed with the
// constant 2 / a, then 10 times that is smoothed with 2 / b; each stage starts from its first
// input and continues as ema = fma(alpha, x, (1 - alpha) * ema).
#include "core/series.hpp"
#include "core/smoothing.hpp"

namespace quorva::indicators {

namespace {

class Pmo final : public CloseSeries<Pmo> {
 public:
  Pmo(double alpha1, double alpha2) : first_(1, alpha1), second_(1, alpha2) {}

  std::optional<double> step(double x) {
    if (!has_prev_) {
      prev_ = x;
      has_prev_ = true;
      return std::nullopt;
    }
    const double r = prev_ == 0.0 ? 0.0 : (x / prev_ - 1.0) * 100.0;
    prev_ = x;
    const double e1 = *first_.push(r);
    return second_.push(10.0 * e1);
  }
  std::size_t warmup() const override { return 2; }

 private:
  EmaSeed first_;
  EmaSeed second_;
  bool has_prev_ = false;
  double prev_ = 0.0;
};

}  // namespace

Built make_pmo(Count first_smoothing, Count second_smoothing) {
  QUORVA_CHECK(check_period(first_smoothing));
  QUORVA_CHECK(check_period(second_smoothing));
  if (first_smoothing < 2 || second_smoothing < 2)
    return Err{IndicatorError::invalid_period("PMO smoothing periods must be >= 2")};
  const double a1 = 2.0 / static_cast<double>(first_smoothing);
  const double a2 = 2.0 / static_cast<double>(second_smoothing);
  if (!(a1 > 0.0 && a1 <= 1.0) || !(a2 > 0.0 && a2 <= 1.0))
    return Err{IndicatorError::invalid_period("alpha must be in (0.0, 1.0]")};
  return make<Pmo>(a1, a2);
}

}  // namespace quorva::indicators
