// KellyCriterion: the Kelly fraction p - (1 - p) / (average gain / average loss magnitude),
// p the share of gains among the last `period` returns; p without a loss, -1 with losses only.
#include "core/return_window.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class KellyCriterion final : public CloseSeries<KellyCriterion> {
 public:
  explicit KellyCriterion(std::size_t period) : w_(period) {}

  std::optional<double> step(double r) {
    w_.push(r);
    if (!w_.full()) return std::nullopt;
    const double p = static_cast<double>(w_.gain_count()) / static_cast<double>(w_.size());
    if (w_.loss_count() == 0) return p;
    if (w_.gain_count() == 0) return -1.0;
    const double avg_gain = w_.gains() / static_cast<double>(w_.gain_count());
    const double avg_loss = w_.losses() / static_cast<double>(w_.loss_count());
    return p - (1.0 - p) / (avg_gain / avg_loss);
  }
  std::size_t warmup() const override { return w_.window().capacity(); }

 private:
  ReturnWindow w_;
};

}  // namespace

Built make_kelly_criterion(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<KellyCriterion>(period);
}

}  // namespace quorva::indicators
