// HtPhasor: the in-phase (I1) and quadrature (Q1) components of the homodyne estimator, published
// on every close from the first with full phasor windows (the 19th); the estimator keeps adapting
// its period on each of them.
#include <array>
#include <optional>

#include "core/homodyne_cycle.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class HtPhasor final : public CloseSeries<HtPhasor> {
 public:
  std::optional<double> step(double x) {
    if (cycle_.push(x) != HomodyneCycle::Stage::Full) return std::nullopt;
    outs_[0].value = cycle_.i1();
    outs_[1].value = cycle_.q1();
    return cycle_.i1();
  }
  std::size_t warmup() const override { return 19; }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  HomodyneCycle cycle_;
  std::array<Output, 2> outs_{{{"inphase", 0.0}, {"quadrature", 0.0}}};
};

}  // namespace

Built make_ht_phasor() { return make<HtPhasor>(); }

}  // namespace quorva::indicators
