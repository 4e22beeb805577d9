// Sma: the simple moving average of the last `period` closes.
#include "core/series.hpp"
#include "core/smoothing.hpp"
#include "registry/factories.hpp"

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

Built make_sma(const Params& p) {
  QUORVA_CHECK(check_period(p.count(0)));
  return make<Sma>(p.count(0));
}

}  // namespace quorva::indicators
