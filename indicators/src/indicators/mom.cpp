// Mom: momentum, the close minus the close `period` steps back.
#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class Mom final : public CloseSeries<Mom> {
 public:
  explicit Mom(std::size_t period) : closes_(period + 1) {}

  std::optional<double> step(double x) {
    closes_.push(x);
    if (!closes_.full()) return std::nullopt;
    return x - closes_.oldest();
  }
  // Once the window holds rows of the chunk alone, x[i] - x[i - period] straight from the
  // column; the window takes the chunk's last rows at the end.
  void run_finite(const ColumnBlock& b, std::size_t from, std::size_t to) {
    const std::size_t cap = closes_.capacity();
    if (to - from < 2 * cap) {
      step_closes(*this, b, from, to);
      return;
    }
    step_closes(*this, b, from, from + cap);
    const double* x = b.close;
    const std::size_t p = cap - 1;
    for (std::size_t i = from + cap; i < to; ++i) b.out[i] = x[i] - x[i - p];
    closes_.clear();
    for (std::size_t i = to - cap; i < to; ++i) closes_.push(x[i]);
  }
  std::size_t warmup() const override { return closes_.capacity(); }

 private:
  Window<double> closes_;
};

}  // namespace

Built make_mom(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<Mom>(period);
}

}  // namespace quorva::indicators
