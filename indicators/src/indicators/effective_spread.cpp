// EffectiveSpread: the step's last trade against the reference mid M (book midpoint, else the
// close), in basis points: (P - M) * 2s / M * 10000 with s = +1 for a buy, -1 for a sell.
#include "core/feed_series.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class EffectiveSpread final : public Evaluator {
 public:
  std::optional<double> update(const StepContext& ctx) override {
    if (ctx.trades.empty()) return std::nullopt;
    const auto mid = reference_mid(ctx);
    if (!mid) return std::nullopt;
    const double m = *mid;
    const TradePrint& t = ctx.trades.back();
    return (t.price - m) * (2.0 * side_sign(t.side)) / m * 10000.0;
  }
  std::size_t warmup() const override { return 1; }
};

}  // namespace

Built make_effective_spread() { return make<EffectiveSpread>(); }

}  // namespace quorva::indicators
