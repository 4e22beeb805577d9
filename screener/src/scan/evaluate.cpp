/*
 * Decides a scan plan's condition for every symbol state and builds the ranked, limited match
 * list. Evaluation::value walks an expression tree for one symbol at k bars back and yields NaN
 * whenever a price, indicator or arithmetic result is absent or not finite; truth decides
 * condition nodes on those values. Cross-section metrics and breadth shares need every ready
 * symbol at once, so they are filled on first use and cached by the node's cache slot in done_,
 * metrics_ and shares_. decide runs truth, then collect, for each symbol, attaches the rank_by
 * score, and finally sorts and truncates.
 */
#include "scan/evaluate.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "scan/labels.hpp"

namespace quorva::screener {

namespace {

// NaN marks an absent value everywhere below. Callers test it with isnan or isfinite because NaN
// compares false with everything.
constexpr double kAbsent = std::numeric_limits<double>::quiet_NaN();

// gt, ge, lt, le, eq and ne with the relative tolerance of eq and ne; a NaN operand (absent)
// makes every comparison false. Crossings are not decided here.
bool compare(Op op, double a, double b) {
  // A NaN operand makes even ne false, so an absent value never satisfies any comparison.
  if (std::isnan(a) || std::isnan(b)) return false;
  switch (op) {
    case Op::Gt:
      return a > b;
    case Op::Ge:
      return a >= b;
    case Op::Lt:
      return a < b;
    case Op::Le:
      return a <= b;
    case Op::Eq:
    case Op::Ne: {
      // An infinity (ProfitFactor and its kin yield +infinity) equals only itself: beside it the
      // relative tolerance is infinite and would make it equal to every number, and the gap
      // between two equal infinities is NaN.
      bool equal = a == b;
      if (!std::isinf(a) && !std::isinf(b)) {
        // The tolerance scales with the larger magnitude, with a floor of 1. For a=1000 and
        // b=1000.0000005, tol is 1e-6 and the gap is 5e-7, so they are equal. Below magnitude 1
        // the tolerance is a plain 1e-9.
        const double tol = std::max(std::max(std::fabs(a), std::fabs(b)), 1.0) * 1e-9;
        equal = std::fabs(a - b) <= tol;
      }
      return op == Op::Eq ? equal : !equal;
    }
    case Op::CrossesAbove:
    case Op::CrossesBelow:
      // truth handles crossings before it calls compare, since they need two bars; reaching here
      // yields false.
      return false;
  }
  return false;
}

double price(const Candle& c, PriceField f) {
  switch (f) {
    case PriceField::Open:
      return c.open;
    case PriceField::High:
      return c.high;
    case PriceField::Low:
      return c.low;
    case PriceField::Close:
      return c.close;
    case PriceField::Volume:
      return c.volume;
    case PriceField::Hlc3:
      // Hlc3 and Ohlc4 are the means of three and four of the candle's fields.
      return ((c.high + c.low) + c.close) / 3.0;
    case PriceField::Ohlc4:
      return (((c.open + c.high) + c.low) + c.close) * 0.25;
  }
  return kAbsent;
}

}  // namespace

double round8(double x) {
  const double scaled = x * 100000000.0;
  // Scaling overflows only for magnitudes near the double limit, and NaN also fails isfinite. Both
  // cases return the input unchanged.
  if (!std::isfinite(scaled)) return x;
  return std::round(scaled) / 100000000.0;
}

// done_ holds one flag per cache slot, and metrics and shares both use it; plan.caches sizes all
// three caches.
Evaluation::Evaluation(const Plan& plan, std::span<const SymbolState* const> states)
    : plan_(plan),
      states_(states),
      done_(static_cast<std::size_t>(plan.caches), 0),
      metrics_(static_cast<std::size_t>(plan.caches)),
      shares_(static_cast<std::size_t>(plan.caches), 0.0) {}

double Evaluation::value(const Node& n, std::size_t sym, std::uint64_t k) const {
  const SymbolState& s = *states_[sym];
  switch (n.kind) {
    case Expr::Kind::Const:
      return n.value;
    case Expr::Kind::Price:
      // k counts back from the newest kept bar at 0, and a k beyond the kept length is absent.
      return k < s.length() ? price(s.candle(static_cast<std::size_t>(k)), n.field) : kAbsent;
    case Expr::Kind::Indicator:
      return k < s.length() ? s.value(static_cast<std::size_t>(k), n.slot) : kAbsent;
    case Expr::Kind::Prev: {
      // Saturating add: nested prev nodes sum their offsets, so prev(prev(x,2),3) at k=0 reads x
      // at 5. An overflow pins k at UINT64_MAX, which no kept length reaches, so the leaf becomes
      // absent.
      const std::uint64_t back = k > UINT64_MAX - n.bars ? UINT64_MAX : k + n.bars;
      return value(*n.left, sym, back);
    }
    case Expr::Kind::Add:
    case Expr::Kind::Sub:
    case Expr::Kind::Mul:
    case Expr::Kind::Div: {
      const double a = value(*n.left, sym, k);
      // The right operand is not evaluated once the left one is absent.
      if (std::isnan(a)) return kAbsent;
      const double b = value(*n.right, sym, k);
      if (std::isnan(b)) return kAbsent;
      double r = 0.0;
      switch (n.kind) {
        case Expr::Kind::Add:
          r = a + b;
          break;
        case Expr::Kind::Sub:
          r = a - b;
          break;
        case Expr::Kind::Mul:
          r = a * b;
          break;
        default:
          r = a / b;
          break;
      }
      // A division by zero or an overflow gives an infinity or NaN, and both become absent.
      return std::isfinite(r) ? r : kAbsent;
    }
  }
  return kAbsent;
}

const std::vector<double>& Evaluation::metrics(const Check& c) {
  const auto slot = static_cast<std::size_t>(c.cache);
  std::vector<double>& out = metrics_[slot];
  // Only the first call per slot computes; later calls return the cached vector for every symbol.
  if (done_[slot]) return out;
  done_[slot] = 1;

  out.assign(states_.size(), kAbsent);
  std::vector<std::size_t> kept;
  std::vector<double> vals(states_.size(), kAbsent);
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (!states_[i]->ready()) continue;
    const double v = value(*c.a, i, 0);
    // Unready symbols and non-finite values stay NaN and are left out of the population.
    if (!std::isfinite(v)) continue;
    vals[i] = v;
    kept.push_back(i);
  }
  const std::size_t n = kept.size();
  if (n == 0) return out;

  switch (c.metric) {
    case Metric::Rank: {
      // Highest first; equal values keep ascending symbol order.
      std::vector<std::size_t> order = kept;
      std::stable_sort(order.begin(), order.end(),
                       [&](std::size_t x, std::size_t y) { return vals[x] > vals[y]; });
      // Ranks start at 1. Values 5, 9, 5 for symbols 0, 1, 2 sort to order 1, 0, 2 and give ranks
      // 2, 1, 3.
      for (std::size_t r = 0; r < n; ++r) out[order[r]] = static_cast<double>(r + 1);
      break;
    }
    case Metric::PercentileRank: {
      std::vector<double> sorted;
      sorted.reserve(n);
      for (std::size_t i : kept) sorted.push_back(vals[i]);
      std::sort(sorted.begin(), sorted.end());
      for (std::size_t i : kept) {
        // A single member has no spread, so it gets 0 rather than a division by n-1 = 0.
        if (n == 1) {
          out[i] = 0.0;
          continue;
        }
        // This counts members strictly below over n-1, so ties share the lowest position. For 10,
        // 20, 20, 30 it yields 0, 1/3, 1/3 and 1.
        const auto below = std::lower_bound(sorted.begin(), sorted.end(), vals[i]) - sorted.begin();
        out[i] = static_cast<double>(below) / static_cast<double>(n - 1);
      }
      break;
    }
    case Metric::ZScore: {
      double sum = 0.0;
      for (std::size_t i : kept) sum += vals[i];
      const double mean = sum / static_cast<double>(n);
      double squares = 0.0;
      for (std::size_t i : kept) squares += (vals[i] - mean) * (vals[i] - mean);
      // Population variance, dividing by n. When it is zero, every member scores 0 instead of
      // dividing by a zero deviation.
      const double variance = squares / static_cast<double>(n);
      const double sd = std::sqrt(variance);
      for (std::size_t i : kept) out[i] = variance == 0.0 ? 0.0 : (vals[i] - mean) / sd;
      break;
    }
  }
  return out;
}

double Evaluation::share(const Check& c) {
  const auto slot = static_cast<std::size_t>(c.cache);
  // The share does not depend on the symbol, so it is computed once and reused for every symbol's
  // breadth check.
  if (done_[slot]) return shares_[slot];
  std::size_t ready = 0, hits = 0;
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (!states_[i]->ready()) continue;
    ++ready;
    if (truth(*c.inner, i)) ++hits;
  }
  done_[slot] = 1;
  // With no ready symbol the share is 0.
  shares_[slot] = ready == 0 ? 0.0 : static_cast<double>(hits) / static_cast<double>(ready);
  return shares_[slot];
}

bool Evaluation::truth(const Check& c, std::size_t sym) {
  switch (c.kind) {
    case Condition::Kind::Cmp: {
      if (c.op == Op::CrossesAbove || c.op == Op::CrossesBelow) {
        const double a1 = value(*c.a, sym, 1), b1 = value(*c.b, sym, 1);
        const double a0 = value(*c.a, sym, 0), b0 = value(*c.b, sym, 0);
        if (std::isnan(a1) || std::isnan(b1) || std::isnan(a0) || std::isnan(b0)) return false;
        // Crossing above needs a ≤ b on the previous bar and a > b now. For a1=9, b1=10, a0=11,
        // b0=10 it holds. Equality on the current bar is not a crossing.
        return c.op == Op::CrossesAbove ? (a1 <= b1 && a0 > b0) : (a1 >= b1 && a0 < b0);
      }
      return compare(c.op, value(*c.a, sym, 0), value(*c.b, sym, 0));
    }
    case Condition::Kind::CrossSection:
      // A symbol left out of the metric population reads NaN here, so it fails every op.
      return compare(c.op, metrics(c)[sym], c.value);
    case Condition::Kind::Breadth:
      return compare(c.op, share(c), c.value);
    case Condition::Kind::Between: {
      const double x = value(*c.a, sym, 0), lo = value(*c.b, sym, 0), hi = value(*c.c, sym, 0);
      if (std::isnan(x) || std::isnan(lo) || std::isnan(hi)) return false;
      // Both bounds are inclusive, and a low above the high never holds.
      return lo <= x && x <= hi;
    }
    case Condition::Kind::Rising:
    case Condition::Kind::Falling: {
      const double now = value(*c.a, sym, 0), then = value(*c.a, sym, c.bars);
      if (std::isnan(now) || std::isnan(then)) return false;
      // An unchanged value is neither rising nor falling.
      return c.kind == Condition::Kind::Rising ? now > then : now < then;
    }
    case Condition::Kind::All:
      // An all with no children is true, and an any with no children is false.
      for (const Check& child : c.children) {
        if (!truth(child, sym)) return false;
      }
      return true;
    case Condition::Kind::Any:
      for (const Check& child : c.children) {
        if (truth(child, sym)) return true;
      }
      return false;
    case Condition::Kind::Not:
      // Because absent comparisons are false, a not over an absent value is true.
      return !truth(*c.inner, sym);
  }
  return false;
}

void Evaluation::put(const Node& n, std::size_t sym, std::map<std::string, double>& out) const {
  // Constants are not reported. A later node with the same label overwrites an earlier entry.
  if (n.kind == Expr::Kind::Const) return;
  const double v = value(n, sym, 0);
  if (std::isfinite(v)) out.insert_or_assign(n.label, round8(v));
}

// Every branch is visited whatever its truth. A breadth node reports only this symbol's inner
// values, not the share.
void Evaluation::collect(const Check& c, std::size_t sym, std::map<std::string, double>& out) {
  switch (c.kind) {
    case Condition::Kind::Cmp:
      put(*c.a, sym, out);
      put(*c.b, sym, out);
      break;
    case Condition::Kind::CrossSection: {
      put(*c.a, sym, out);
      const double m = metrics(c)[sym];
      if (std::isfinite(m)) {
        // The metric is keyed as the expression label, "#", then the metric name, next to the
        // expression's own value.
        out.insert_or_assign(c.a->label + "#" + metric_name(c.metric), round8(m));
      }
      break;
    }
    case Condition::Kind::Between:
      put(*c.a, sym, out);
      put(*c.b, sym, out);
      put(*c.c, sym, out);
      break;
    case Condition::Kind::Rising:
    case Condition::Kind::Falling: {
      put(*c.a, sym, out);
      const double then = value(*c.a, sym, c.bars);
      if (std::isfinite(then)) {
        // The key has the form prev(label,bars), the same label explain.cpp gives the earlier
        // value.
        out.insert_or_assign("prev(" + c.a->label + "," + std::to_string(c.bars) + ")",
                             round8(then));
      }
      break;
    }
    case Condition::Kind::Breadth:
    case Condition::Kind::Not:
      collect(*c.inner, sym, out);
      break;
    case Condition::Kind::All:
    case Condition::Kind::Any:
      for (const Check& child : c.children) collect(child, sym, out);
      break;
  }
}

// symbols and states are parallel spans indexed by the same position.
std::vector<ScanMatch> decide(const Plan& plan, std::span<const std::string* const> symbols,
                              std::span<const SymbolState* const> states) {
  Evaluation ev(plan, states);
  std::vector<ScanMatch> matches;
  std::map<std::string, double> values;
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (!ev.truth(plan.condition, i)) continue;
    // The map is reused across symbols, so it is cleared before each match's values are collected.
    values.clear();
    ev.collect(plan.condition, i, values);
    ScanMatch m;
    m.symbol = *symbols[i];
    if (plan.rank_by) {
      const double v = ev.value(*plan.rank_by, i, 0);
      if (std::isfinite(v)) {
        // A constant rank_by still scores the match but is not added to its values.
        if (plan.rank_by->kind != Expr::Kind::Const) {
          values.insert_or_assign(plan.rank_by->label, round8(v));
        }
        // A non-finite rank value leaves score empty, and such matches sort after every scored
        // one.
        m.score = round8(v);
      }
    }
    m.values.assign(values.begin(), values.end());
    matches.push_back(std::move(m));
  }
  if (plan.rank_by) {
    // Scored entries first, by score; ties and unscored entries keep ascending symbol order.
    std::stable_sort(matches.begin(), matches.end(), [&](const ScanMatch& x, const ScanMatch& y) {
      if (x.score.has_value() != y.score.has_value()) return x.score.has_value();
      if (!x.score) return false;
      return plan.desc ? *x.score > *y.score : *x.score < *y.score;
    });
  }
  // The limit applies after sorting, so it keeps the best-ranked matches; a limit of 0 empties the
  // list.
  if (plan.limit && matches.size() > *plan.limit) {
    matches.resize(static_cast<std::size_t>(*plan.limit));
  }
  return matches;
}

}  // namespace quorva::screener
