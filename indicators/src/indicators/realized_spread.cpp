// RealizedSpread: the spread of the trade H trades back, measured against the mid now. Every trade
// is remembered as (side sign, price, mid at the trade); once more than H are held the oldest
// (s0, P0, M0) leaves and yields (P0 - M) * 2 s0 / M0 * 10000, M being the current step's reference
// mid (book midpoint, else the close).
#include "core/feed_series.hpp"
#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class RealizedSpread final : public Evaluator {
 public:
  explicit RealizedSpread(std::size_t horizon) : trades_(horizon) {}

  std::optional<double> update(const StepContext& ctx) override {
    if (ctx.trades.empty()) return std::nullopt;
    const auto mid = reference_mid(ctx);
    if (!mid) return std::nullopt;
    const double m = *mid;
    std::optional<double> out;
    for (const TradePrint& t : ctx.trades) {
      // The window holds H trades; the one pushed out is the trade H trades back.
      out.reset();
      if (auto old = trades_.push({side_sign(t.side), t.price, m})) {
        out = (old->price - m) * (2.0 * old->sign) / old->mid * 10000.0;
      }
    }
    return out;
  }
  std::size_t warmup() const override { return trades_.capacity() + 1; }

 private:
  struct Fill {
    double sign;
    double price;
    double mid;
  };
  Window<Fill> trades_;
};

}  // namespace

Built make_realized_spread(Count horizon) {
  QUORVA_CHECK(check_period(horizon));
  return make<RealizedSpread>(horizon);
}

}  // namespace quorva::indicators
