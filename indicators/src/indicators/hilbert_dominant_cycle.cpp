// HilbertDominantCycle and AdaptiveCycle: the homodyne period smoothed once more,
// SP = 0.67 SP + 0.33 period, published from the 50th close. AdaptiveCycle publishes 0.5 SP
// rounded half away from zero and clamped to [3, 25] (a lookback for cycle-tuned indicators).
#include <algorithm>
#include <cmath>
#include <optional>

#include "core/homodyne_cycle.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class SmoothPeriod {
 public:
  // Feeds a finite close; true when SP is published this step.
  bool push(double x) {
    ++count_;
    if (cycle_.push(x) != HomodyneCycle::Stage::Full) return false;
    sp_ = 0.67 * sp_ + 0.33 * cycle_.period();
    return count_ >= 50;
  }
  double sp() const { return sp_; }

 private:
  HomodyneCycle cycle_;
  double sp_ = 0.0;
  std::size_t count_ = 0;
};

class HilbertDominantCycle final : public CloseSeries<HilbertDominantCycle> {
 public:
  std::optional<double> step(double x) {
    if (!sp_.push(x)) return std::nullopt;
    return sp_.sp();
  }
  std::size_t warmup() const override { return 50; }

 private:
  SmoothPeriod sp_;
};

class AdaptiveCycle final : public CloseSeries<AdaptiveCycle> {
 public:
  std::optional<double> step(double x) {
    if (!sp_.push(x)) return std::nullopt;
    return std::clamp(std::round(0.5 * sp_.sp()), 3.0, 25.0);
  }
  std::size_t warmup() const override { return 50; }

 private:
  SmoothPeriod sp_;
};

}  // namespace

Built make_hilbert_dominant_cycle() { return make<HilbertDominantCycle>(); }
Built make_adaptive_cycle() { return make<AdaptiveCycle>(); }

}  // namespace quorva::indicators
