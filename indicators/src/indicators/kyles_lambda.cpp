// KylesLambda: the price impact of order flow, the least-squares slope of the mid change on the
// signed trade size over the last W trades: cov(q, dM) / var(q), 0 while the signed sizes have no
// spread. Each trade pairs its signed size with the change of the reference mid (book midpoint,
// else the close) since the previous trade, so later trades of one step see a change of 0.
#include "core/feed_series.hpp"
#include "core/pair_moments.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class KylesLambda final : public Evaluator {
 public:
  explicit KylesLambda(std::size_t window) : moments_(window) {}

  std::optional<double> update(const StepContext& ctx) override {
    if (ctx.trades.empty()) return std::nullopt;
    const auto mid = reference_mid(ctx);
    if (!mid) return std::nullopt;
    const double m = *mid;
    std::optional<double> out;
    for (const TradePrint& t : ctx.trades) {
      out.reset();
      if (!seen_) {
        last_mid_ = m;
        seen_ = true;
        continue;
      }
      const double change = m - last_mid_;
      last_mid_ = m;
      moments_.push(signed_size(t), change);
      if (!moments_.full()) continue;
      const double var = moments_.var_a();
      out = var == 0.0 ? 0.0 : moments_.cov() / var;
    }
    return out;
  }
  std::size_t warmup() const override { return moments_.window().capacity() + 1; }

 private:
  PairMoments moments_;
  double last_mid_ = 0.0;
  bool seen_ = false;
};

}  // namespace

Built make_kyles_lambda(Count window) {
  QUORVA_CHECK(check_period(window));
  if (window < 2) return Err{IndicatorError::invalid_period("kyle's lambda needs window >= 2")};
  return make<KylesLambda>(window);
}

}  // namespace quorva::indicators
