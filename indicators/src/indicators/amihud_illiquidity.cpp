// AmihudIlliquidity: the mean over the last `period` trades of |ln(P / P')| / (P * size), the
// absolute log return per traded notional (P' the previous trade's price). Trades of size 0 carry
// no notional: they are skipped and repeat the last value.
#include <cmath>

#include "core/feed_series.hpp"
#include "core/series.hpp"
#include "core/window_sum.hpp"

namespace quorva::indicators {

namespace {

class AmihudIlliquidity final : public PerTrade<AmihudIlliquidity> {
 public:
  explicit AmihudIlliquidity(std::size_t period) : ratios_(period) {}

  std::optional<double> trade(const TradePrint& t) {
    if (t.size == 0.0) return last_;
    if (!seen_) {
      prev_ = t.price;
      seen_ = true;
      return std::nullopt;
    }
    const double r = std::log(t.price / prev_);
    prev_ = t.price;
    ratios_.push(std::fabs(r) / (t.price * t.size));
    if (!ratios_.full()) return std::nullopt;
    last_ = ratios_.sum() / static_cast<double>(ratios_.period());
    return last_;
  }
  std::size_t warmup() const override { return ratios_.period() + 1; }

 private:
  WindowSum ratios_;
  std::optional<double> last_;
  double prev_ = 0.0;
  bool seen_ = false;
};

}  // namespace

Built make_amihud_illiquidity(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<AmihudIlliquidity>(period);
}

}  // namespace quorva::indicators
