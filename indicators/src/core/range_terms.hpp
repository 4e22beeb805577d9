// Per-bar terms of the range-based volatility estimators. Their logarithms need positive
// prices: a bar with any price at or below 0 is not accepted by these estimators (skipped
// without a state change), so that no infinite or NaN term enters a running sum.
#pragma once

#include <cmath>

#include "quorva/indicators/records.hpp"

namespace quorva::indicators {

inline bool positive_prices(const Candle& bar) {
  return bar.open > 0.0 && bar.high > 0.0 && bar.low > 0.0 && bar.close > 0.0;
}

// fma(ln(H/C), ln(H/O), ln(L/C) * ln(L/O)): the drift-free Rogers-Satchell term.
inline double rogers_satchell_term(const Candle& bar) {
  return std::fma(std::log(bar.high / bar.close), std::log(bar.high / bar.open),
                  std::log(bar.low / bar.close) * std::log(bar.low / bar.open));
}

}  // namespace quorva::indicators
