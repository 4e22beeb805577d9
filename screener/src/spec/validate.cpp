// The rules a read specification must pass before it is installed, in the order they apply.
#include <cmath>

#include "quorva/indicators/registry.hpp"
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

// The first indicator "field" that names no output of its type, in evaluation order: a screen
// reading it could never match, which would look like a market without matches. Unknown type
// names are left to the evaluator build, which reports them with the registry's message.
Status<std::string> field_fault(const Expr& e) {
  if (e.kind == Expr::Kind::Indicator && e.output) {
    const indicators::CatalogueEntry* entry = indicators::find_entry(e.name);
    if (entry == nullptr) return Ok{};
    for (std::string_view suffix : entry->suffixes) {
      if (suffix == *e.output) return Ok{};
    }
    if (entry->suffixes.empty()) {
      return Err{fill("{} has no output \"{}\" (it has no named outputs; leave out \"field\")",
                      {e.name, *e.output})};
    }
    std::string names;
    for (std::string_view suffix : entry->suffixes) {
      if (!names.empty()) names += ", ";
      names += suffix;
    }
    return Err{fill("{} has no output \"{}\" (its outputs: {})", {e.name, *e.output, names})};
  }
  for (const Expr* child : {e.left.get(), e.right.get()}) {
    if (child == nullptr) continue;
    if (auto st = field_fault(*child); !st) return st;
  }
  return Ok{};
}

Status<std::string> field_fault(const Condition& c) {
  for (const Expr* e : {c.left.get(), c.right.get(), c.low.get(), c.high.get()}) {
    if (e == nullptr) continue;
    if (auto st = field_fault(*e); !st) return st;
  }
  if (c.inner) {
    if (auto st = field_fault(*c.inner); !st) return st;
  }
  for (const auto& child : c.children) {
    if (auto st = field_fault(child); !st) return st;
  }
  return Ok{};
}

}  // namespace

Status<std::string> validate(const ScanSpec& spec) {
  if (spec.universe.empty()) return Err{std::string("universe is empty")};
  if (spec.limit && *spec.limit == 0) return Err{std::string("limit must be greater than 0")};
  if (spec.reference) {
    bool found = false;
    for (const auto& s : spec.universe) found = found || s == *spec.reference;
    if (!found) return Err{fill("reference symbol {} is not in the universe", {*spec.reference})};
  }
  if (spec.breadth) {
    const BreadthSpec& b = *spec.breadth;
    if (b.period && *b.period == 0) {
      return Err{std::string("breadth period must be greater than 0")};
    }
    if (b.ma_period && *b.ma_period == 0) {
      return Err{std::string("breadth ma_period must be greater than 0")};
    }
    if (b.pnf_box && !(std::isfinite(*b.pnf_box) && *b.pnf_box > 0.0)) {
      return Err{std::string("breadth pnf_box must be a positive fraction of price")};
    }
    if (b.pnf_reversal && *b.pnf_reversal == 0) {
      return Err{std::string("breadth pnf_reversal must be greater than 0")};
    }
  }
  if (!lookback_ok(spec.condition)) {
    return Err{std::string("rising/falling needs a lookback of at least 1 bar")};
  }
  if (nested_breadth(spec.condition)) {
    return Err{std::string("breadth condition nested inside another breadth")};
  }
  if (auto st = field_fault(spec.condition); !st) return st;
  if (spec.rank) {
    if (auto st = field_fault(spec.rank->by); !st) return st;
  }
  return Ok{};
}

}  // namespace quorva::screener
