// Validity rules of the market records. A failing rule is reported as the CoreError kind
// InvalidInput holding the record's IndicatorError display ("invalid candle: high must be >= low").
#pragma once

#include <cmath>
#include <optional>
#include <span>

#include "quorva/indicators/errors.hpp"
#include "quorva/indicators/records.hpp"

namespace quorva::indicators {

// The first failing candle rule's message, or nullopt for a valid bar.
std::optional<std::string_view> candle_fault(const Candle& c);

// Fast check used by bar evaluators on every step: true exactly when candle_fault finds nothing.
// Inline, so that a batch loop keeps the bar in registers.
inline bool candle_ok(const Candle& c) {
  return std::isfinite(c.open) && std::isfinite(c.high) && std::isfinite(c.low) &&
         std::isfinite(c.close) && std::isfinite(c.volume) && c.volume >= 0.0 && c.low <= c.high &&
         c.open <= c.high && c.close <= c.high && c.low <= c.open && c.low <= c.close;
}

std::optional<CoreError> validate_candle(const Candle& c);
std::optional<CoreError> validate_trades(std::span<const TradePrint> trades);
std::optional<CoreError> validate_order_book(const OrderBook& book);
std::optional<CoreError> validate_derivatives_tick(const DerivativesTick& tick);
std::optional<CoreError> validate_cross_section(const CrossSection& section);

}  // namespace quorva::indicators
