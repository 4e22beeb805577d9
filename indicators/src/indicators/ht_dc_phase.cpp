// HtDcPhase: the dominant-cycle phase (degrees) of the smoothed price over one smooth period SP
// of the homodyne estimator, published from the 50th close.
#include <optional>

#include "core/homodyne_cycle.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class HtDcPhase final : public CloseSeries<HtDcPhase> {
 public:
  HtDcPhase() : smooth_(50) {}

  std::optional<double> step(double x) {
    ++count_;
    const auto stage = cycle_.push(x);
    if (stage != HomodyneCycle::Stage::Filling) smooth_.push(cycle_.smooth());
    if (stage != HomodyneCycle::Stage::Full) return std::nullopt;
    sp_ = 0.67 * sp_ + 0.33 * cycle_.period();
    if (count_ < 50) return std::nullopt;
    return dc_phase(smooth_, sp_);
  }
  std::size_t warmup() const override { return 50; }

 private:
  HomodyneCycle cycle_;
  Window<double> smooth_;
  double sp_ = 0.0;
  std::size_t count_ = 0;
};

}  // namespace

Built make_ht_dc_phase() { return make<HtDcPhase>(); }

}  // namespace quorva::indicators
