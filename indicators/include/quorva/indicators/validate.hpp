// Validity rules of the market records. A failing rule is reported as the CoreError kind
// InvalidInput holding the record's IndicatorError display ("invalid candle: high must be >= low").
#pragma once

#include <cmath>
#include <optional>
#include <span>
#include <string_view>

#include "quorva/indicators/errors.hpp"
#include "quorva/indicators/records.hpp"

namespace quorva::indicators {

// The first failing candle rule's message, or nullopt for a valid bar. Inline, so that the check
// bar evaluators make on every step compiles to the comparisons alone.
inline std::optional<std::string_view> candle_fault(const Candle& c) {
  if (!std::isfinite(c.open) || !std::isfinite(c.high) || !std::isfinite(c.low) ||
      !std::isfinite(c.close)) {
    return "open, high, low, close must all be finite";
  }
  if (!std::isfinite(c.volume)) return "volume must be finite";
  if (c.volume < 0.0) return "volume must be non-negative";
  if (c.low > c.high) return "high must be >= low";
  if (c.open > c.high || c.close > c.high) return "high must be >= open and >= close";
  if (c.low > c.open || c.low > c.close) return "low must be <= open and <= close";
  return std::nullopt;
}

inline bool candle_ok(const Candle& c) { return !candle_fault(c).has_value(); }

std::optional<CoreError> validate_trades(std::span<const TradePrint> trades);
std::optional<CoreError> validate_order_book(const OrderBook& book);
std::optional<CoreError> validate_derivatives_tick(const DerivativesTick& tick);
std::optional<CoreError> validate_cross_section(const CrossSection& section);

}  // namespace quorva::indicators
