// SineWave: the sine of the cycle phase. A homodyne estimator and its smooth period SP run as in
// HilbertDominantCycle; a second detrender of the same closes, scaled by
// 0.075 clamp(SP, 6, 50) + 0.54 once SP has been published (1.665 before), gives I1' = D'3 and
// Q1' = H(D') adj'. The angle atan(Q1' / I1') (radians, kept while |I1'| <= eps) is published as
// sin(angle) from the 50th close.
#include <algorithm>
#include <cmath>
#include <optional>

#include "core/homodyne_cycle.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class SineWave final : public CloseSeries<SineWave> {
 public:
  SineWave() : prices_(7), detrender_(7) {}

  std::optional<double> step(double x) {
    ++count_;
    if (cycle_.push(x) == HomodyneCycle::Stage::Full) {
      sp_ = 0.67 * sp_ + 0.33 * cycle_.period();
      if (count_ >= 50) published_ = true;
    }
    prices_.push(x);
    if (!prices_.full()) return std::nullopt;
    const double adj = published_ ? 0.075 * std::clamp(sp_, 6.0, 50.0) + 0.54 : 1.665;
    const double smooth = HomodyneCycle::smooth_of(prices_);
    detrender_.push(HomodyneCycle::detrend(smooth, prices_, adj));
    if (!detrender_.full()) return std::nullopt;
    const double i1 = detrender_.back(3);
    const double q1 = HomodyneCycle::hilbert(detrender_) * adj;
    if (std::fabs(i1) > HomodyneCycle::kEps) angle_ = std::atan(q1 / i1);
    if (count_ < 50) return std::nullopt;
    return std::sin(angle_);
  }
  std::size_t warmup() const override { return 50; }

 private:
  HomodyneCycle cycle_;
  double sp_ = 0.0;
  bool published_ = false;
  Window<double> prices_;
  Window<double> detrender_;
  double angle_ = 0.0;
  std::size_t count_ = 0;
};

}  // namespace

Built make_sine_wave() { return make<SineWave>(); }

}  // namespace quorva::indicators
