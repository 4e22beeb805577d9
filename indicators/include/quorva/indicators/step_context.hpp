// The read-only input of one step, shared by every evaluator of a symbol's set.
#pragma once

#include <optional>
#include <span>

#include "quorva/indicators/records.hpp"

namespace quorva::indicators {

struct StepContext {
  std::optional<double> reference;           // the reference series' close at this step
  const DerivativesTick* deriv = nullptr;    // absent when null
  Candle candle;                             // always present
  std::span<const TradePrint> trades;        // possibly empty
  const OrderBook* book = nullptr;           // absent when null
  const CrossSection* section = nullptr;     // absent when null
};

}  // namespace quorva::indicators
