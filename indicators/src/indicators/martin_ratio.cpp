// MartinRatio: the mean return of the last `period` returns over their ulcer index, the
// root mean square of the drawdowns in percent (compounded equity from 1, running peak from 1).
#include "core/drawdown.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class MartinRatio final : public CloseSeries<MartinRatio> {
 public:
  explicit MartinRatio(std::size_t period) : w_(period) {}

  std::optional<double> step(double r) {
    w_.push(r);
    if (!w_.full()) return std::nullopt;
    const double n = static_cast<double>(w_.size());
    double sum = 0.0;
    double d2 = 0.0;
    for_each_equity(w_, [&](double v, double e, double pk) {
      sum += v;
      const double d = (pk - e) * 100.0 / pk;
      d2 += d * d;
    });
    const double ulcer = std::sqrt(d2 / n);
    if (ulcer == 0.0) return 0.0;
    return (sum / n) / ulcer;
  }
  std::size_t warmup() const override { return w_.capacity(); }

 private:
  Window<double> w_;
};

}  // namespace

Built make_martin_ratio(Count period) {
  QUORVA_CHECK(check_period(period));
  if (period < 2) return Err{IndicatorError::invalid_period("martin ratio needs period >= 2")};
  return make<MartinRatio>(period);
}

}  // namespace quorva::indicators
