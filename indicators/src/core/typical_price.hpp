// The typical price of a bar, (high + low + close) / 3.
#pragma once

#include "quorva/indicators/records.hpp"

namespace quorva::indicators {

inline double typical_price(const Candle& bar) { return (bar.high + bar.low + bar.close) / 3.0; }

}  // namespace quorva::indicators
