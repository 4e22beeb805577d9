// OmegaRatio: the sum of r - threshold over returns at or above the threshold, divided
// by the sum of threshold - r over returns below it, over the last `period` returns; when nothing
// lies below, +infinity if something lies above and 1 otherwise.
#include <limits>

#include "core/return_window.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class OmegaRatio final : public CloseSeries<OmegaRatio> {
 public:
  OmegaRatio(std::size_t period, double threshold) : w_(period, threshold) {}

  std::optional<double> step(double r) {
    w_.push(r);
    if (!w_.full()) return std::nullopt;
    // Values equal to the threshold add 0 to the upper sum, so it is non-zero exactly when some
    // value lies above the threshold.
    if (w_.loss_count() == 0) {
      return w_.gain_count() > 0 ? std::numeric_limits<double>::infinity() : 1.0;
    }
    return w_.gains() / w_.losses();
  }
  std::size_t warmup() const override { return w_.window().capacity(); }

 private:
  ReturnWindow w_;
};

}  // namespace

Built make_omega_ratio(Count period, Real threshold) {
  QUORVA_CHECK(check_period(period));
  return make<OmegaRatio>(period, threshold);
}

}  // namespace quorva::indicators
