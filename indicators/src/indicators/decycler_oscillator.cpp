// DecyclerOscillator: the fast decycler line less the slow one,
// (x - h_fast) - (x - h_slow), each h the two-pole high-pass of the close with its own period's
// alpha. Both lines start as the close itself, so the value is 0 until two previous closes exist.
#include "core/highpass_state.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class DecyclerOscillator final : public CloseSeries<DecyclerOscillator> {
 public:
  DecyclerOscillator(std::size_t fast, std::size_t slow) : fast_(fast), slow_(slow) {}

  std::optional<double> step(double x) { return (x - fast_.step(x)) - (x - slow_.step(x)); }
  std::size_t warmup() const override { return 1; }

 private:
  HighpassState fast_;
  HighpassState slow_;
};

}  // namespace

Built make_decycler_oscillator(Count fast, Count slow) {
  QUORVA_CHECK(check_period(fast));
  QUORVA_CHECK(check_period(slow));
  return make<DecyclerOscillator>(fast, slow);
}

}  // namespace quorva::indicators
