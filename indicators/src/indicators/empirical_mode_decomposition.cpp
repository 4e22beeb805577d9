// EmpiricalModeDecomposition: tells a trending market from a cycling one by comparing the trend
// of a band-pass with thresholds drawn from its peaks and valleys.
// bp = the band-pass of the close centred on `period` with bandwidth 0.5 (0 until two previous
// closes exist). trend = mean of the last 2 period values of bp. Peak and valley start at 0; when
// the previous bp is above (below) both its neighbours it becomes the peak (valley). The
// thresholds are `fraction` times the means of the last 50 peaks and of the last 50 valleys.
// Value: +1 when trend > fraction * mean peak (trending up), -1 when trend < fraction * mean
// valley (trending down), else 0 (cycle mode). Warmup max(2 period, 50), when every mean is full.
#include <algorithm>

#include "core/bandpass_state.hpp"
#include "core/series.hpp"
#include "core/smoothing.hpp"

namespace quorva::indicators {

namespace {

constexpr std::size_t kExtremaWindow = 50;

class EmpiricalModeDecomposition final : public CloseSeries<EmpiricalModeDecomposition> {
 public:
  EmpiricalModeDecomposition(std::size_t period, double fraction)
      : bp_(period, 0.5),
        trend_(2 * period),
        peaks_(kExtremaWindow),
        valleys_(kExtremaWindow),
        fraction_(fraction),
        warmup_(std::max<std::size_t>(2 * period, kExtremaWindow)) {}

  std::optional<double> step(double x) {
    const double bp1 = bp_.bp1();
    const double bp2 = bp_.bp2();
    const double bp = bp_.step(x);
    if (seen_ >= 2) {
      if (bp1 > bp && bp1 > bp2) peak_ = bp1;
      if (bp1 < bp && bp1 < bp2) valley_ = bp1;
    } else {
      ++seen_;
    }
    const auto trend = trend_.push(bp);
    const auto peak = peaks_.push(peak_);
    const auto valley = valleys_.push(valley_);
    if (!trend || !peak || !valley) return std::nullopt;
    if (*trend > fraction_ * *peak) return 1.0;
    if (*trend < fraction_ * *valley) return -1.0;
    return 0.0;
  }
  std::size_t warmup() const override { return warmup_; }

 private:
  BandpassState bp_;
  SmaState trend_;
  SmaState peaks_;
  SmaState valleys_;
  double fraction_;
  std::size_t warmup_;
  int seen_ = 0;  // closes seen, capped at 2
  double peak_ = 0.0;
  double valley_ = 0.0;
};

}  // namespace

Built make_empirical_mode_decomposition(Count period, Real fraction) {
  QUORVA_CHECK(check_period(period));
  if (!(fraction > 0.0 && fraction <= 1.0)) {
    return Err{IndicatorError::invalid_period("fraction must be in (0, 1]")};
  }
  return make<EmpiricalModeDecomposition>(period, fraction);
}

}  // namespace quorva::indicators
