// SortinoRatio: mean excess return over the target, divided by the downside deviation
// sqrt(sum over r < target of (r - target)^2 / n); 0 when there is no downside.
#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class SortinoRatio final : public CloseSeries<SortinoRatio> {
 public:
  SortinoRatio(std::size_t period, double target) : w_(period), target_(target) {}

  std::optional<double> step(double r) {
    w_.push(r);
    if (!w_.full()) return std::nullopt;
    double sum = 0.0;
    double down = 0.0;
    w_.for_each([&](double v) {
      sum += v;
      if (v < target_) down += (v - target_) * (v - target_);
    });
    const double n = static_cast<double>(w_.size());
    const double dd = std::sqrt(down / n);
    if (dd == 0.0) return 0.0;
    return (sum / n - target_) / dd;
  }
  std::size_t warmup() const override { return w_.capacity(); }

 private:
  Window<double> w_;
  double target_;
};

}  // namespace

Built make_sortino_ratio(Count period, Real target) {
  QUORVA_CHECK(check_period(period));
  if (period < 2) return Err{IndicatorError::invalid_period("sortino ratio needs period >= 2")};
  return make<SortinoRatio>(period, target);
}

}  // namespace quorva::indicators
