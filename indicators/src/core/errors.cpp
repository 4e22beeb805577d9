/*
 * Turns each error kind into readable text: each case returns either a fixed sentence or a
 * template whose {} slot receives the error's message, name or text through `fill`. IndicatorError
 * and CoreError use separate switches over their own kinds, and neither reads another member.
 */
#include "quorva/indicators/errors.hpp"

#include "quorva/indicators/text.hpp"

namespace quorva::indicators {

std::string IndicatorError::display() const {
  using K = Kind;
  switch (kind) {
    case K::ZeroPeriod: return "period must be greater than zero";
    case K::InvalidPeriod: return fill("invalid period: {}", {message});
    case K::NonFiniteInput: return "input value must be finite (got NaN or infinity)";
    case K::InvalidCandle: return fill("invalid candle: {}", {message});
    case K::NonPositiveMultiplier: return "multiplier must be greater than zero";
    case K::InvalidOrderBook: return fill("invalid order book: {}", {message});
    case K::InvalidTrade: return fill("invalid trade: {}", {message});
    case K::InvalidDerivativesTick: return fill("invalid derivatives tick: {}", {message});
    case K::InvalidCrossSection: return fill("invalid cross-section: {}", {message});
    case K::InvalidParameter: return fill("invalid parameter: {}", {message});
  }
  // Reached only when kind matches no case above; the text is then empty.
  return {};
}

std::string CoreError::display() const {
  switch (kind) {
    case Kind::UnknownIndicatorType: return fill("unknown indicator type: {}", {name});
    case Kind::InvalidParameters:
      // The only two-slot template: name is passed first, then text.
      return fill("invalid parameters for indicator {}: {}", {name, text});
    case Kind::InvalidInput: return fill("invalid input data: {}", {text});
  }
  return {};
}

}  // namespace quorva::indicators
