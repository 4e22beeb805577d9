// GainLossRatio: the average gain over the average loss magnitude of the last `period` returns
// (average gain 0 without a gain); without a loss +infinity when there is a gain, else 1.
#include <limits>

#include "core/return_window.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class GainLossRatio final : public CloseSeries<GainLossRatio> {
 public:
  explicit GainLossRatio(std::size_t period) : w_(period) {}

  std::optional<double> step(double r) {
    w_.push(r);
    if (!w_.full()) return std::nullopt;
    if (w_.loss_count() == 0) {
      return w_.gain_count() > 0 ? std::numeric_limits<double>::infinity() : 1.0;
    }
    const double avg_gain =
        w_.gain_count() > 0 ? w_.gains() / static_cast<double>(w_.gain_count()) : 0.0;
    return avg_gain / (w_.losses() / static_cast<double>(w_.loss_count()));
  }
  std::size_t warmup() const override { return w_.window().capacity(); }

 private:
  ReturnWindow w_;
};

}  // namespace

Built make_gain_loss_ratio(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<GainLossRatio>(period);
}

}  // namespace quorva::indicators
