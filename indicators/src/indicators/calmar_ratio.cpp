// CalmarRatio: the mean return of the last `period` returns over their maximum drawdown
// (compounded equity from 1, running peak from 1); 0 without a drawdown.
#include <algorithm>
#include <cmath>

#include "core/drawdown.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class CalmarRatio final : public CloseSeries<CalmarRatio> {
 public:
  explicit CalmarRatio(std::size_t period) : w_(period) {}

  std::optional<double> step(double r) {
    w_.push(r);
    if (!w_.full()) return std::nullopt;
    const double n = static_cast<double>(w_.size());
    double sum = 0.0;
    double max_dd = 0.0;
    for_each_equity(w_, [&](double v, double e, double pk) {
      sum += v;
      max_dd = std::max(max_dd, return_drawdown(e, pk));
    });
    if (max_dd == 0.0) return 0.0;
    return (sum / n) / max_dd;
  }
  std::size_t warmup() const override { return w_.capacity(); }

 private:
  Window<double> w_;
};

}  // namespace

Built make_calmar_ratio(Count period) {
  QUORVA_CHECK(check_period(period));
  if (period < 2) return Err{IndicatorError::invalid_period("calmar ratio needs period >= 2")};
  return make<CalmarRatio>(period);
}

}  // namespace quorva::indicators
