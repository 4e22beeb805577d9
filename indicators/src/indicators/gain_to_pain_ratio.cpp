// GainToPainRatio: the sum of the last `period` returns over the sum of their loss magnitudes;
// 0 without a loss.
#include "core/return_window.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class GainToPainRatio final : public CloseSeries<GainToPainRatio> {
 public:
  explicit GainToPainRatio(std::size_t period) : w_(period) {}

  std::optional<double> step(double r) {
    w_.push(r);
    if (!w_.full()) return std::nullopt;
    if (w_.loss_count() == 0) return 0.0;
    return w_.sum() / w_.losses();
  }
  std::size_t warmup() const override { return w_.window().capacity(); }

 private:
  ReturnWindow w_;
};

}  // namespace

Built make_gain_to_pain_ratio(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<GainToPainRatio>(period);
}

}  // namespace quorva::indicators
