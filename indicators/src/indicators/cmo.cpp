// Cmo: Chande's momentum oscillator over the last `period` changes.
#include "core/cmo_state.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class Cmo final : public CloseSeries<Cmo> {
 public:
  explicit Cmo(std::size_t period) : state_(period), period_(period) {}

  std::optional<double> step(double x) { return state_.push(x); }
  std::size_t warmup() const override { return period_ + 1; }

 private:
  CmoState state_;
  std::size_t period_;
};

}  // namespace

Built make_cmo(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<Cmo>(period);
}

}  // namespace quorva::indicators
