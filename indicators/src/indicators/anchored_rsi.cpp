// AnchoredRsi: the first close is only remembered; each later close adds its rise to the gain
// total G or its fall to the loss total L. Value = 100 - 100 / (G / L + 1) when L != 0;
// otherwise 100 when G != 0 and 50 when G = 0. The line is anchored at the first close and runs
// from there for the life of the evaluator.
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class AnchoredRsi final : public CloseSeries<AnchoredRsi> {
 public:
  std::optional<double> step(double x) {
    if (!seen_) {
      prev_ = x;
      seen_ = true;
      return std::nullopt;
    }
    if (x > prev_) {
      gains_ += x - prev_;
    } else if (x < prev_) {
      losses_ += prev_ - x;
    }
    prev_ = x;
    if (losses_ != 0.0) return 100.0 - 100.0 / (gains_ / losses_ + 1.0);
    return gains_ != 0.0 ? 100.0 : 50.0;
  }
  std::size_t warmup() const override { return 2; }

 private:
  bool seen_ = false;
  double prev_ = 0.0;
  double gains_ = 0.0;
  double losses_ = 0.0;
};

}  // namespace

Built make_anchored_rsi() { return make<AnchoredRsi>(); }

}  // namespace quorva::indicators
