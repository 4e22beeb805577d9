// FisherRsi: the Fisher transform of the RSI rescaled to [-1, 1] and clamped to +-0.999.
#include <algorithm>
#include <cmath>

#include "core/rsi_state.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class FisherRsi final : public CloseSeries<FisherRsi> {
 public:
  explicit FisherRsi(std::size_t period) : rsi_(period), period_(period) {}

  std::optional<double> step(double x) {
    auto r = rsi_.push(x);
    if (!r) return std::nullopt;
    // RSI 0..100 maps to -1..1. The clamp keeps 1 - v positive and the log finite: RSI 100 becomes
    // 0.999, giving 0.5 ln(1999) ≈ 3.80.
    const double v = std::clamp((*r - 50.0) / 50.0, -0.999, 0.999);
    return 0.5 * std::log((1.0 + v) / (1.0 - v));
  }
  // period_ is stored only so that this warm-up can be reported.
  std::size_t warmup() const override { return period_ + 1; }

 private:
  RsiState rsi_;
  std::size_t period_;
};

}  // namespace

Built make_fisher_rsi(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<FisherRsi>(period);
}

}  // namespace quorva::indicators
