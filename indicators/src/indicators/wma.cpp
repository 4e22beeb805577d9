// Wma: the linearly weighted moving average, weights 1 (oldest) to n (newest).
#include "core/series.hpp"
#include "core/wma_state.hpp"

namespace quorva::indicators {

namespace {

class Wma final : public CloseSeries<Wma> {
 public:
  explicit Wma(std::size_t period) : state_(period), period_(period) {}

  std::optional<double> step(double x) { return state_.push(x); }
  void run_finite(const ColumnBlock& b, std::size_t from, std::size_t to) {
    state_.run(b.close + from, to - from, b.out + from);
  }
  std::size_t warmup() const override { return period_; }

 private:
  WmaState state_;
  std::size_t period_;
};

}  // namespace

Built make_wma(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<Wma>(period);
}

}  // namespace quorva::indicators
