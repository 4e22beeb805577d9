// UpsidePotentialRatio: the mean excess over the minimum acceptable return (mar), counting only
// the excesses above it, divided by the downside deviation below it:
// (sum max(r - mar, 0) / n) / sqrt(sum min(r - mar, 0)^2 / n); 0 when there is no downside.
#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class UpsidePotentialRatio final : public CloseSeries<UpsidePotentialRatio> {
 public:
  UpsidePotentialRatio(std::size_t period, double mar) : w_(period), mar_(mar) {}

  std::optional<double> step(double r) {
    w_.push(r);
    if (!w_.full()) return std::nullopt;
    double up = 0.0;
    double down = 0.0;
    w_.for_each([&](double v) {
      const double d = v - mar_;
      if (d > 0.0) up += d;
      if (d < 0.0) down += d * d;
    });
    const double n = static_cast<double>(w_.size());
    const double den = std::sqrt(down / n);
    if (den == 0.0) return 0.0;
    return (up / n) / den;
  }
  std::size_t warmup() const override { return w_.capacity(); }

 private:
  Window<double> w_;
  double mar_;
};

}  // namespace

Built make_upside_potential_ratio(Count period, Real mar) {
  QUORVA_CHECK(check_period(period));
  if (period < 2) {
    return Err{IndicatorError::invalid_period("upside potential ratio needs period >= 2")};
  }
  if (!std::isfinite(mar)) {
    return Err{IndicatorError::invalid_parameter("mar must be finite")};
  }
  return make<UpsidePotentialRatio>(period, mar);
}

}  // namespace quorva::indicators
