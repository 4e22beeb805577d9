// Validity rules of the market records. A failing rule is reported as the CoreError kind
// InvalidInput holding the record's IndicatorError display ("invalid candle: high must be >= low").
#pragma once

#include <optional>
#include <span>

#include "quorva/indicators/errors.hpp"
#include "quorva/indicators/records.hpp"

namespace quorva::indicators {

// The first failing candle rule's message, or nullopt for a valid bar.
std::optional<std::string_view> candle_fault(const Candle& c);

// Fast check used by bar evaluators on every step.
inline bool candle_ok(const Candle& c) { return !candle_fault(c).has_value(); }

std::optional<CoreError> validate_candle(const Candle& c);
std::optional<CoreError> validate_trades(std::span<const TradePrint> trades);
std::optional<CoreError> validate_order_book(const OrderBook& book);
std::optional<CoreError> validate_derivatives_tick(const DerivativesTick& tick);
std::optional<CoreError> validate_cross_section(const CrossSection& section);

}  // namespace quorva::indicators
