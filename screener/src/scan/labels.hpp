// Expression labels: the canonical text of an expression. A label names the evaluator behind an
// indicator node, keys the values stored in a symbol's bar history and keys the reported values.
#pragma once

#include <string>

#include "quorva/screener/spec.hpp"

namespace quorva::screener {

// A number as written in labels: integral finite values as a signed 64-bit integer (saturating),
// anything else in the shortest round-trip decimal form without an exponent.
std::string label_number(double x);

// "price.close", "Sma(20)", "MacdIndicator(12,26,9).signal", "prev(price.close,1)", "const(20)",
// "sub(price.close,Sma(20))".
std::string label(const Expr& e);

// The label of an indicator node without its output field: the key of its evaluator.
std::string indicator_key(const Expr& e);

const char* price_field_name(PriceField f);
const char* metric_name(Metric m);

}  // namespace quorva::screener
