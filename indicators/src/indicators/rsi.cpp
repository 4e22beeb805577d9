// Rsi: Wilder's relative strength index.
#include "core/rsi_state.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class Rsi final : public CloseSeries<Rsi> {
 public:
  explicit Rsi(std::size_t period) : state_(period), period_(period) {}

  std::optional<double> step(double x) { return state_.push(x); }
  // Hands the block's closes from `from` to `to` to the state in one call, writing results at the
  // same offsets of `b.out`.
  void run_finite(const ColumnBlock& b, std::size_t from, std::size_t to) {
    state_.run(b.close + from, to - from, b.out + from);
  }
  // The first close yields no change, so `period` changes, and a value, first arrive at close
  // period + 1.
  std::size_t warmup() const override { return period_ + 1; }

 private:
  RsiState state_;
  std::size_t period_;
};

}  // namespace

Built make_rsi(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<Rsi>(period);
}

}  // namespace quorva::indicators
