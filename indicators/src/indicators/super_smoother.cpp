// SuperSmoother: the two-pole smoother of the close. The first two closes pass through
// unchanged; from the third on f = (c1 * midpoint(x, x1) + c2 * f1) + c3 * f2.
#include "core/series.hpp"
#include "core/two_pole_state.hpp"

namespace quorva::indicators {

namespace {

class SuperSmoother final : public CloseSeries<SuperSmoother> {
 public:
  explicit SuperSmoother(std::size_t period) : ss_(period) {}

  std::optional<double> step(double x) { return ss_.step(x); }
  std::size_t warmup() const override { return 1; }

 private:
  TwoPoleSmoother ss_;
};

}  // namespace

Built make_super_smoother(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<SuperSmoother>(period);
}

}  // namespace quorva::indicators
