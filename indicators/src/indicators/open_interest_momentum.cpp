// OpenInterestMomentum: the percent change of open interest over `period` ticks,
// (O - O0) * 100 / O0; 0 when the older open interest is 0.
#include "core/feed_series.hpp"
#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class OpenInterestMomentum final : public DerivsSeries<OpenInterestMomentum> {
 public:
  explicit OpenInterestMomentum(std::size_t period) : oi_(period + 1) {}

  std::optional<double> step(const DerivativesTick& t) {
    oi_.push(t.open_interest);
    if (!oi_.full()) return std::nullopt;
    const double o0 = oi_.oldest();
    return o0 > 0.0 ? (t.open_interest - o0) * 100.0 / o0 : 0.0;
  }
  std::size_t warmup() const override { return oi_.capacity(); }

 private:
  Window<double> oi_;
};

}  // namespace

Built make_open_interest_momentum(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<OpenInterestMomentum>(period);
}

}  // namespace quorva::indicators
