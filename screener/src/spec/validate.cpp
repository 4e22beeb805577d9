// The rules a read specification must pass before it is installed, in the order they apply.
#include <cmath>

#include "quorva/indicators/text.hpp"
#include "quorva/screener/spec.hpp"

namespace quorva::screener {

namespace {

// The first rising or falling without a lookback, depth first, left to right.
bool lookback_ok(const Condition& c) {
  switch (c.kind) {
    case Condition::Kind::Rising:
    case Condition::Kind::Falling:
      return c.bars >= 1;
    case Condition::Kind::All:
    case Condition::Kind::Any:
      for (const auto& child : c.children) {
        if (!lookback_ok(child)) return false;
      }
      return true;
    case Condition::Kind::Not:
    case Condition::Kind::Breadth:
      return !c.inner || lookback_ok(*c.inner);
    default:
      return true;
  }
}

// Whether a breadth condition stands anywhere in `c`, looking through not, all and any.
bool contains_breadth(const Condition& c) {
  switch (c.kind) {
    case Condition::Kind::Breadth:
      return true;
    case Condition::Kind::Not:
      return c.inner && contains_breadth(*c.inner);
    case Condition::Kind::All:
    case Condition::Kind::Any:
      for (const auto& child : c.children) {
        if (contains_breadth(child)) return true;
      }
      return false;
    default:
      return false;
  }
}

// Whether some breadth condition holds another breadth inside its inner condition.
bool nested_breadth(const Condition& c) {
  switch (c.kind) {
    case Condition::Kind::Breadth:
      return c.inner && contains_breadth(*c.inner);
    case Condition::Kind::Not:
      return c.inner && nested_breadth(*c.inner);
    case Condition::Kind::All:
    case Condition::Kind::Any:
      for (const auto& child : c.children) {
        if (nested_breadth(child)) return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace

std::optional<std::string> validate(const ScanSpec& spec) {
  if (spec.universe.empty()) return "universe is empty";
  if (spec.limit && *spec.limit == 0) return "limit must be greater than 0";
  if (spec.reference) {
    bool found = false;
    for (const auto& s : spec.universe) found = found || s == *spec.reference;
    if (!found) return fill("reference symbol {} is not in the universe", {*spec.reference});
  }
  if (spec.breadth) {
    const BreadthSpec& b = *spec.breadth;
    if (b.period && *b.period == 0) return "breadth period must be greater than 0";
    if (b.ma_period && *b.ma_period == 0) return "breadth ma_period must be greater than 0";
    if (b.pnf_box && !(std::isfinite(*b.pnf_box) && *b.pnf_box > 0.0)) {
      return "breadth pnf_box must be a positive fraction of price";
    }
    if (b.pnf_reversal && *b.pnf_reversal == 0) {
      return "breadth pnf_reversal must be greater than 0";
    }
  }
  if (!lookback_ok(spec.condition)) return "rising/falling needs a lookback of at least 1 bar";
  if (nested_breadth(spec.condition)) return "breadth condition nested inside another breadth";
  return std::nullopt;
}

}  // namespace quorva::screener
