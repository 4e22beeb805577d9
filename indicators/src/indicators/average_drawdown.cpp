// AverageDrawdown: the mean fractional drawdown of those of the last `period` levels that lie
// below their running peak (levels at the peak are not counted); 0 when none does.
#include "core/drawdown.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class AverageDrawdown final : public CloseSeries<AverageDrawdown> {
 public:
  explicit AverageDrawdown(std::size_t period) : w_(period) {}

  std::optional<double> step(double x) {
    w_.push(x);
    if (!w_.full()) return std::nullopt;
    double sum = 0.0;
    std::size_t count = 0;
    for_each_level_drawdown(w_, [&](double dd) {
      if (dd > 0.0) {
        sum += dd;
        ++count;
      }
    });
    if (count == 0) return 0.0;
    return sum / static_cast<double>(count);
  }
  std::size_t warmup() const override { return w_.capacity(); }

 private:
  Window<double> w_;
};

}  // namespace

Built make_average_drawdown(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<AverageDrawdown>(period);
}

}  // namespace quorva::indicators
