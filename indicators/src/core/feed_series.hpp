// Bases for the evaluators fed by a side feed (derivatives ticks, order books, trade prints). Each
// owns acceptance: a step without the feed yields nothing and reaches no state.
#pragma once

#include <cmath>
#include <optional>
#include <span>

#include "core/order_stats.hpp"
#include "quorva/indicators/evaluator.hpp"

namespace quorva::indicators {

// Derived must provide `std::optional<double> step(const DerivativesTick&)` and `warmup()`.
template <class Derived>
class DerivsSeries : public Evaluator {
 public:
  std::optional<double> update(const StepContext& ctx) final {
    if (ctx.deriv == nullptr) return std::nullopt;
    return static_cast<Derived*>(this)->step(*ctx.deriv);
  }
};

// Derived must provide `std::optional<double> step(const OrderBook&)` and `warmup()`.
template <class Derived>
class BookSeries : public Evaluator {
 public:
  std::optional<double> update(const StepContext& ctx) final {
    if (ctx.book == nullptr) return std::nullopt;
    return static_cast<Derived*>(this)->step(*ctx.book);
  }
};

// Derived must provide `std::optional<double> step(const CrossSection&)` and `warmup()`.
template <class Derived>
class SectionSeries : public Evaluator {
 public:
  std::optional<double> update(const StepContext& ctx) final {
    if (ctx.section == nullptr) return std::nullopt;
    return static_cast<Derived*>(this)->step(*ctx.section);
  }
};

// Derived must provide `std::optional<double> trade(const TradePrint&)` and `warmup()`. Trades are
// handled in list order and the step yields the outcome of its last trade; a step without trades
// yields nothing.
template <class Derived>
class PerTrade : public Evaluator {
 public:
  std::optional<double> update(const StepContext& ctx) final {
    if (ctx.trades.empty()) return std::nullopt;
    std::optional<double> out;
    for (const TradePrint& t : ctx.trades) out = static_cast<Derived*>(this)->trade(t);
    return out;
  }
};

// +1 for a buy, -1 for a sell.
inline double side_sign(Side s) { return s == Side::Buy ? 1.0 : -1.0; }

// The trade's size, negated for a sell.
inline double signed_size(const TradePrint& t) { return t.side == Side::Buy ? t.size : -t.size; }

// The step's reference mid: the midpoint of the best quotes when the step carries a book with both
// sides, else the candle's close. Nothing when that is not finite and strictly positive.
inline std::optional<double> reference_mid(const StepContext& ctx) {
  const double m = ctx.book != nullptr && !ctx.book->bids.empty() && !ctx.book->asks.empty()
                       ? midpoint(ctx.book->bids.front().price, ctx.book->asks.front().price)
                       : ctx.candle.close;
  if (!std::isfinite(m) || !(m > 0.0)) return std::nullopt;
  return m;
}

}  // namespace quorva::indicators
