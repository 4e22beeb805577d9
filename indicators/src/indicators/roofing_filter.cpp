// RoofingFilter: the two-pole high-pass of the close (high-pass period) smoothed by the two-pole
// smoother (low-pass period), passing only cycles between the two periods. The high-pass is 0
// until two previous closes exist; the smoother passes its first two inputs through.
#include "core/highpass_state.hpp"
#include "core/series.hpp"
#include "core/two_pole_state.hpp"

namespace quorva::indicators {

namespace {

class RoofingFilter final : public CloseSeries<RoofingFilter> {
 public:
  RoofingFilter(std::size_t hp_period, std::size_t lp_period) : hp_(hp_period), ss_(lp_period) {}

  std::optional<double> step(double x) { return ss_.step(hp_.step(x)); }
  std::size_t warmup() const override { return 1; }

 private:
  HighpassState hp_;
  TwoPoleSmoother ss_;
};

}  // namespace

Built make_roofing_filter(Count hp_period, Count lp_period) {
  QUORVA_CHECK(check_period(hp_period));
  QUORVA_CHECK(check_period(lp_period));
  if (lp_period >= hp_period) {
    return Err{IndicatorError::invalid_period("lp_period must be strictly less than hp_period")};
  }
  return make<RoofingFilter>(hp_period, lp_period);
}

}  // namespace quorva::indicators
