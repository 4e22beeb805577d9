/*
 * Builds the canonical text of an expression tree. label recurses through child nodes, writing
 * constants and indicator parameters through label_number and arithmetic nodes as op(left,right);
 * indicator_key gives the same text as label for an indicator node, minus any output suffix. Each
 * switch returns an empty string for a value outside its enum.
 */
#include "scan/labels.hpp"

#include <cmath>
#include <cstdint>
#include <limits>

#include "quorva/indicators/text.hpp"

namespace quorva::screener {

std::string label_number(double x) {
  // Only finite integral values take the integer path; NaN, infinities and fractions such as 1.5
  // go to plain_number. For -0.0, trunc equals x and the cast gives 0, so it prints "0".
  if (std::isfinite(x) && x == std::trunc(x)) {
    // 2^63 is the first double beyond the signed 64-bit range.
    if (x >= 9223372036854775808.0) return std::to_string(std::numeric_limits<std::int64_t>::max());
    // -2^63 itself converts exactly to the minimum, so this branch only changes values below it.
    if (x <= -9223372036854775808.0)
      return std::to_string(std::numeric_limits<std::int64_t>::min());
    return std::to_string(static_cast<std::int64_t>(x));
  }
  return plain_number(x);
}

const char* price_field_name(PriceField f) {
  switch (f) {
    case PriceField::Open:
      return "open";
    case PriceField::High:
      return "high";
    case PriceField::Low:
      return "low";
    case PriceField::Close:
      return "close";
    case PriceField::Volume:
      return "volume";
    case PriceField::Hlc3:
      return "hlc3";
    case PriceField::Ohlc4:
      return "ohlc4";
  }
  return "";
}

const char* metric_name(Metric m) {
  switch (m) {
    case Metric::Rank:
      return "rank";
    case Metric::PercentileRank:
      return "percentile_rank";
    case Metric::ZScore:
      return "z_score";
  }
  return "";
}

// For name "Sma" with params {20}, the result is "Sma(20)"; with no params, "Sma()".
std::string indicator_key(const Expr& e) {
  std::string out = e.name;
  out.push_back('(');
  for (std::size_t i = 0; i < e.params.size(); ++i) {
    if (i > 0) out.push_back(',');
    out += label_number(e.params[i]);
  }
  out.push_back(')');
  return out;
}

namespace {

// Expects both e.left and e.right to be set; it dereferences them without a check.
std::string binary(const char* op, const Expr& e) {
  std::string out = op;
  out.push_back('(');
  out += label(*e.left);
  out.push_back(',');
  out += label(*e.right);
  out.push_back(')');
  return out;
}

}  // namespace

std::string label(const Expr& e) {
  switch (e.kind) {
    case Expr::Kind::Const:
      return "const(" + label_number(e.value) + ")";
    case Expr::Kind::Price:
      return std::string("price.") + price_field_name(e.field);
    case Expr::Kind::Indicator: {
      std::string key = indicator_key(e);
      // Example: "MacdIndicator(12,26,9)" followed by output "signal" gives
      // "MacdIndicator(12,26,9).signal".
      if (e.output) {
        key.push_back('.');
        key += *e.output;
      }
      return key;
    }
    case Expr::Kind::Prev:
      // Example: bars 1 over a close node gives "prev(price.close,1)".
      return "prev(" + label(*e.left) + "," + std::to_string(e.bars) + ")";
    case Expr::Kind::Add:
      return binary("add", e);
    case Expr::Kind::Sub:
      return binary("sub", e);
    case Expr::Kind::Mul:
      return binary("mul", e);
    case Expr::Kind::Div:
      return binary("div", e);
  }
  return {};
}

}  // namespace quorva::screener
