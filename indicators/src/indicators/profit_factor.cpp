// ProfitFactor: the sum of gains over the sum of loss magnitudes of the last `period`
// returns; without a loss +infinity when there is a gain and 1 when there is none.
#include <limits>

#include "core/return_window.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class ProfitFactor final : public CloseSeries<ProfitFactor> {
 public:
  explicit ProfitFactor(std::size_t period) : w_(period) {}

  std::optional<double> step(double r) {
    w_.push(r);
    if (!w_.full()) return std::nullopt;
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

Built make_profit_factor(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<ProfitFactor>(period);
}

}  // namespace quorva::indicators
