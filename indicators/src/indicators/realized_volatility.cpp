// RealizedVolatility: sqrt of the sum of the last `period` squared close-to-close log returns
// (no mean removed). The running sum is re-summed exactly every 16 x period updates. Only closes
// above 0 are accepted; any other close is skipped like a non-finite one.
#include <algorithm>
#include <cmath>

#include "core/log_return_state.hpp"
#include "core/series.hpp"
#include "core/sum_ring.hpp"

namespace quorva::indicators {

namespace {

class RealizedVolatility final : public CloseSeries<RealizedVolatility> {
 public:
  explicit RealizedVolatility(std::size_t period) : squares_(period) {}

  std::optional<double> step(double x) {
    if (!positive_close(x)) return std::nullopt;
    const std::optional<double> r = prev_.push(x);
    if (!r) return std::nullopt;
    squares_.push(*r * *r);
    if (!squares_.full()) return std::nullopt;
    return std::sqrt(std::max(squares_.sum(), 0.0));
  }
  std::size_t warmup() const override { return squares_.period() + 1; }

 private:
  LogReturnState prev_;
  SumRing squares_;
};

}  // namespace

Built make_realized_volatility(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<RealizedVolatility>(period);
}

}  // namespace quorva::indicators
