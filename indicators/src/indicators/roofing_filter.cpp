// RoofingFilter: the two-pole high-pass of the close (high-pass period) smoothed by the two-pole
// smoother (low-pass period), passing only cycles between the two periods. The high-pass is 0
// until two previous closes exist; the smoother passes its first two inputs through.
#include "core/highpass_state.hpp"
#include "core/series.hpp"
#include "core/two_pole_state.hpp"
#include "registry/factories.hpp"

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

Built make_roofing_filter(const Params& p) {
  QUORVA_CHECK(check_period(p.count(0)));
  QUORVA_CHECK(check_period(p.count(1)));
  if (p.count(1) >= p.count(0)) {
    return Err{IndicatorError::invalid_period("lp_period must be strictly less than hp_period")};
  }
  return make<RoofingFilter>(p.count(0), p.count(1));
}

}  // namespace quorva::indicators
