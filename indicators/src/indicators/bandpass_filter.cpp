// BandpassFilter: the two-pole band-pass of the close centred on `period` with a relative
// bandwidth: bp = (1 - alpha)/2 (x - x2) + beta (1 + alpha) bp1 - alpha bp2, and 0 until two
// previous closes exist.
#include "core/bandpass_state.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class BandpassFilter final : public CloseSeries<BandpassFilter> {
 public:
  BandpassFilter(std::size_t period, double bandwidth) : bp_(period, bandwidth) {}

  std::optional<double> step(double x) { return bp_.step(x); }
  std::size_t warmup() const override { return 1; }

 private:
  BandpassState bp_;
};

}  // namespace

Built make_bandpass_filter(Count period, Real bandwidth) {
  QUORVA_CHECK(check_period(period));
  const double bw = bandwidth;
  if (!(bw > 0.0 && bw < 1.0)) {
    return Err{IndicatorError::invalid_parameter("bandpass bandwidth must be in (0, 1)")};
  }
  return make<BandpassFilter>(period, bw);
}

}  // namespace quorva::indicators
