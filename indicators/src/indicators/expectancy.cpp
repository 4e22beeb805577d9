// Expectancy: the mean of the last `period` returns in units of the average loss
// magnitude; 0 without a loss.
#include "core/return_window.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class Expectancy final : public CloseSeries<Expectancy> {
 public:
  explicit Expectancy(std::size_t period) : w_(period) {}

  std::optional<double> step(double r) {
    w_.push(r);
    if (!w_.full()) return std::nullopt;
    if (w_.loss_count() == 0) return 0.0;
    return (w_.sum() / static_cast<double>(w_.size())) /
           (w_.losses() / static_cast<double>(w_.loss_count()));
  }
  std::size_t warmup() const override { return w_.window().capacity(); }

 private:
  ReturnWindow w_;
};

}  // namespace

Built make_expectancy(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<Expectancy>(period);
}

}  // namespace quorva::indicators
