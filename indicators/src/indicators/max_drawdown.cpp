// MaxDrawdown: the largest fall from the running peak, as a fraction of the peak, over the
// last `period` levels (prices or equity).
#include <algorithm>
#include <cmath>

#include "core/drawdown.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class MaxDrawdown final : public CloseSeries<MaxDrawdown> {
 public:
  explicit MaxDrawdown(std::size_t period) : w_(period) {}

  std::optional<double> step(double x) {
    w_.push(x);
    if (!w_.full()) return std::nullopt;
    double worst = 0.0;
    for_each_level_drawdown(w_, [&](double dd) { worst = std::max(worst, dd); });
    return worst;
  }
  std::size_t warmup() const override { return w_.capacity(); }

 private:
  Window<double> w_;
};

}  // namespace

Built make_max_drawdown(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<MaxDrawdown>(period);
}

}  // namespace quorva::indicators
