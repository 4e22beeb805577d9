// CalendarSpread: the futures price over the mark price, (futures - mark) / mark.
#include "core/feed_series.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class CalendarSpread final : public DerivsSeries<CalendarSpread> {
 public:
  std::optional<double> step(const DerivativesTick& t) {
    return (t.futures_price - t.mark_price) / t.mark_price;
  }
  std::size_t warmup() const override { return 1; }
};

}  // namespace

Built make_calendar_spread() { return make<CalendarSpread>(); }

}  // namespace quorva::indicators
