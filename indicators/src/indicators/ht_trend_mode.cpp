// HtTrendMode: 1 while the close trends, 0 while it cycles. On every step with a fresh period
// estimate: the DC phase, its sine and lead sine (phase + 45 degrees), and the instantaneous
// trendline (the mean of the smoothed prices over one cycle, weighted 4-3-2-1 over the last four
// steps). The mode is cycle for half a period after a sine / lead-sine crossing, and while the
// phase advances at a cycle's pace (between 0.67 and 1.5 times 360 / SP per bar); it is trend
// whenever the smoothed price is 1.5 % or more away from the trendline. Published from the 50th
// close.
#include <cmath>
#include <optional>

#include "core/homodyne_cycle.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

constexpr double kDegToRad = 0.017453292519943295;

class HtTrendMode final : public CloseSeries<HtTrendMode> {
 public:
  HtTrendMode() : smooth_(50) {}

  std::optional<double> step(double x) {
    ++count_;
    const auto stage = cycle_.push(x);
    if (stage != HomodyneCycle::Stage::Filling) smooth_.push(cycle_.smooth());
    if (stage != HomodyneCycle::Stage::Full) return std::nullopt;
    sp_ = 0.67 * sp_ + 0.33 * cycle_.period();

    const double phase = dc_phase(smooth_, sp_);
    const double sine = std::sin(phase * kDegToRad);
    const double lead = std::sin((phase + 45.0) * kDegToRad);

    const std::size_t n = dc_length(smooth_, sp_);
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) sum += smooth_.back(i);
    const double itrend = sum / static_cast<double>(n);
    const double trendline = (4.0 * itrend + 3.0 * it1_ + 2.0 * it2_ + it3_) / 10.0;
    it3_ = it2_;
    it2_ = it1_;
    it1_ = itrend;

    double trend = 1.0;
    if ((sine > lead && prev_sine_ <= prev_lead_) || (sine < lead && prev_lead_ <= prev_sine_)) {
      days_in_trend_ = 0.0;
      trend = 0.0;
    }
    days_in_trend_ = days_in_trend_ + 1.0;
    if (days_in_trend_ < 0.5 * sp_) trend = 0.0;
    const double dphase = phase - prev_phase_;
    if (241.20000000000002 / sp_ < dphase && dphase < 540.0 / sp_) trend = 0.0;
    if (trendline != 0.0 && std::fabs((cycle_.smooth() - trendline) / trendline) >= 0.015)
      trend = 1.0;
    prev_phase_ = phase;
    prev_sine_ = sine;
    prev_lead_ = lead;
    if (count_ < 50) return std::nullopt;
    return trend;
  }
  std::size_t warmup() const override { return 50; }

 private:
  HomodyneCycle cycle_;
  Window<double> smooth_;
  double sp_ = 0.0;
  std::size_t count_ = 0;
  double prev_phase_ = 0.0;
  double prev_sine_ = 0.0;
  double prev_lead_ = 0.0;
  double it1_ = 0.0;
  double it2_ = 0.0;
  double it3_ = 0.0;
  double days_in_trend_ = 0.0;
};

}  // namespace

Built make_ht_trend_mode() { return make<HtTrendMode>(); }

}  // namespace quorva::indicators
