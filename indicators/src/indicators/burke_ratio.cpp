// BurkeRatio: the mean return of the last `period` returns over the square root of the
// sum of their squared drawdowns (compounded equity from 1, running peak from 1); 0 without one.
#include "core/drawdown.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class BurkeRatio final : public CloseSeries<BurkeRatio> {
 public:
  explicit BurkeRatio(std::size_t period) : w_(period) {}

  std::optional<double> step(double r) {
    w_.push(r);
    if (!w_.full()) return std::nullopt;
    const double n = static_cast<double>(w_.size());
    double sum = 0.0;
    double dd2 = 0.0;
    for_each_equity(w_, [&](double v, double e, double pk) {
      sum += v;
      const double dd = return_drawdown(e, pk);
      dd2 += dd * dd;
    });
    if (dd2 == 0.0) return 0.0;
    return (sum / n) / std::sqrt(dd2);
  }
  std::size_t warmup() const override { return w_.capacity(); }

 private:
  Window<double> w_;
};

}  // namespace

Built make_burke_ratio(Count period) {
  QUORVA_CHECK(check_period(period));
  if (period < 2) return Err{IndicatorError::invalid_period("burke ratio needs period >= 2")};
  return make<BurkeRatio>(period);
}

}  // namespace quorva::indicators
