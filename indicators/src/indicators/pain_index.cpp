// PainIndex: the mean fractional drawdown from the running peak over the last `period`
// levels (prices or equity).
#include "core/drawdown.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class PainIndex final : public CloseSeries<PainIndex> {
 public:
  explicit PainIndex(std::size_t period) : w_(period) {}

  std::optional<double> step(double x) {
    w_.push(x);
    if (!w_.full()) return std::nullopt;
    double sum = 0.0;
    for_each_level_drawdown(w_, [&](double dd) { sum += dd; });
    return sum / static_cast<double>(w_.size());
  }
  std::size_t warmup() const override { return w_.capacity(); }

 private:
  Window<double> w_;
};

}  // namespace

Built make_pain_index(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<PainIndex>(period);
}

}  // namespace quorva::indicators
