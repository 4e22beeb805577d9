// Sma: the simple moving average of the last `period` closes.
#include "core/series.hpp"
#include "core/smoothing.hpp"

namespace quorva::indicators {

namespace {

class Sma final : public CloseSeries<Sma> {
 public:
  explicit Sma(std::size_t period) : state_(period) {}

  std::optional<double> step(double x) { return state_.push(x); }
  void run_finite(const ColumnBlock& b, std::size_t from, std::size_t to) {
    state_.run(b.close + from, to - from, b.out + from);
  }
  std::size_t warmup() const override { return state_.ring().period(); }

 private:
  SmaState state_;
};

}  // namespace

Built make_sma(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<Sma>(period);
}

}  // namespace quorva::indicators
