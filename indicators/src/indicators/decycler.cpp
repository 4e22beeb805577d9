// Decycler: the close less its two-pole high-pass component, x - h, which leaves the trend with
// cycles shorter than `period` removed. The close itself until two previous closes exist (h = 0).
#include "core/highpass_state.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class Decycler final : public CloseSeries<Decycler> {
 public:
  explicit Decycler(std::size_t period) : hp_(period) {}

  std::optional<double> step(double x) { return x - hp_.step(x); }
  std::size_t warmup() const override { return 1; }

 private:
  HighpassState hp_;
};

}  // namespace

Built make_decycler(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<Decycler>(period);
}

}  // namespace quorva::indicators
