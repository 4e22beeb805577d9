// HighpassFilter: the two-pole high-pass filter of the close,
// h = (1 - alpha/2)^2 (x - 2 x1 + x2) + 2 (1 - alpha) h1 - (1 - alpha)^2 h2, and 0 until two
// previous closes exist.
#include "core/highpass_state.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class HighpassFilter final : public CloseSeries<HighpassFilter> {
 public:
  explicit HighpassFilter(std::size_t period) : hp_(period) {}

  std::optional<double> step(double x) { return hp_.step(x); }
  std::size_t warmup() const override { return 1; }

 private:
  HighpassState hp_;
};

}  // namespace

Built make_highpass_filter(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<HighpassFilter>(period);
}

}  // namespace quorva::indicators
