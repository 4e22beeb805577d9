// SterlingRatio: the mean return of the last `period` returns over their mean drawdown
// (one drawdown per return, compounded equity from 1, running peak from 1); 0 without a drawdown.
#include "core/drawdown.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class SterlingRatio final : public CloseSeries<SterlingRatio> {
 public:
  explicit SterlingRatio(std::size_t period) : w_(period) {}

  std::optional<double> step(double r) {
    w_.push(r);
    if (!w_.full()) return std::nullopt;
    const double n = static_cast<double>(w_.size());
    double sum = 0.0;
    double dd_sum = 0.0;
    for_each_equity(w_, [&](double v, double e, double pk) {
      sum += v;
      dd_sum += return_drawdown(e, pk);
    });
    const double mean_dd = dd_sum / n;
    if (!(mean_dd > 0.0)) return 0.0;
    return (sum / n) / mean_dd;
  }
  std::size_t warmup() const override { return w_.capacity(); }

 private:
  Window<double> w_;
};

}  // namespace

Built make_sterling_ratio(Count period) {
  QUORVA_CHECK(check_period(period));
  if (period < 2) {
    return Err{IndicatorError::invalid_period("sterling ratio needs period >= 2")};
  }
  return make<SterlingRatio>(period);
}

}  // namespace quorva::indicators
