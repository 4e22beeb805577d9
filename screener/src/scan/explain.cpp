/*
 * Writes JSON explanations of why requested symbols did or did not match. The Explainer
 * constructor resolves each requested symbol to its index in the sorted name list. observe appends
 * a trace entry for those symbols at each stepped bar during the scan, and finish writes the final
 * report from the last states and the scan result. Writer renders one symbol's condition tree,
 * taking truths and values from an Evaluation so they agree with the decision, and explains absent
 * values via leaf_reason. The field helpers prefix a comma, so each object must already have
 * written its first member.
 */
#include "scan/explain.hpp"

#include <algorithm>
#include <cmath>

#include "quorva/indicators/registry.hpp"
#include "quorva/indicators/text.hpp"
#include "quorva/screener/json.hpp"
#include "scan/evaluate.hpp"
#include "scan/labels.hpp"

namespace quorva::screener {

namespace {

const char* op_name(Op op) {
  switch (op) {
    case Op::Gt:
      return "gt";
    case Op::Ge:
      return "ge";
    case Op::Lt:
      return "lt";
    case Op::Le:
      return "le";
    case Op::Eq:
      return "eq";
    case Op::Ne:
      return "ne";
    case Op::CrossesAbove:
      return "crosses_above";
    case Op::CrossesBelow:
      return "crosses_below";
  }
  // An unlisted op yields an empty name.
  return "";
}

const char* kind_name(Condition::Kind k) {
  switch (k) {
    case Condition::Kind::Cmp:
      return "cmp";
    case Condition::Kind::CrossSection:
      return "cross_section";
    case Condition::Kind::Breadth:
      return "breadth";
    case Condition::Kind::Between:
      return "between";
    case Condition::Kind::Rising:
      return "rising";
    case Condition::Kind::Falling:
      return "falling";
    case Condition::Kind::All:
      return "all";
    case Condition::Kind::Any:
      return "any";
    case Condition::Kind::Not:
      return "not";
  }
  return "";
}

std::string num(std::uint64_t n) { return std::to_string(n); }

// For example, key(out, "value") appends ,"value": so it always follows an earlier member.
void key(std::string& out, const char* k) {
  out.push_back(',');
  out.push_back('"');
  out.append(k);
  out.append("\":");
}

void number(std::string& out, const char* k, double x) {
  key(out, k);
  append_json_number(out, x);
}

void text(std::string& out, const char* k, std::string_view s) {
  key(out, k);
  json::append_string(out, s);
}

void boolean(std::string& out, const char* k, bool b) {
  key(out, k);
  out.append(b ? "true" : "false");
}

// The explanation of one symbol over one set of states: every node written as JSON, the truths
// and values taken from the same evaluation that decides the scan.
class Writer {
 public:
  // state_ binds to states[sym], so sym must index states.
  Writer(const Plan& plan, Evaluation& ev, std::span<const SymbolState* const> states,
         std::size_t sym)
      : plan_(plan), ev_(ev), states_(states), sym_(sym), state_(*states[sym]) {}

  // Writes an expression node at `k` bars back; returns the reason when its value is absent
  // (naming the price or indicator behind it), else an empty text.
  std::string expr(std::string& out, const Node& n, std::uint64_t k, const std::string* label) {
    const double v = ev_.value(n, sym_, k);
    out.append("{\"label\":");
    // The label override lets the rising/falling earlier value appear as prev(label,bars) instead
    // of the expression's own label.
    json::append_string(out, label ? *label : n.label);
    number(out, "value", v);
    std::string reason;
    switch (n.kind) {
      case Expr::Kind::Const:
        break;
      case Expr::Kind::Price:
      case Expr::Kind::Indicator:
        if (std::isnan(v)) {
          const std::string plain = leaf_reason(n, k);
          text(out, "reason", plain);
          out.push_back('}');
          // The reason is prefixed with the node label so enclosing nodes can pass it up
          // unchanged.
          return n.label + ": " + plain;
        }
        break;
      case Expr::Kind::Prev: {
        std::string inner;
        key(out, "operands");
        out.push_back('[');
        // Same saturating offset as Evaluation::value, so the operand shown is the one actually
        // read.
        const std::uint64_t back = k > UINT64_MAX - n.bars ? UINT64_MAX : k + n.bars;
        inner = expr(out, *n.left, back, nullptr);
        out.push_back(']');
        // A prev is absent only when its operand is, so it reuses the operand's reason.
        if (std::isnan(v)) reason = inner;
        break;
      }
      default: {
        key(out, "operands");
        out.push_back('[');
        const std::string a = expr(out, *n.left, k, nullptr);
        out.push_back(',');
        const std::string b = expr(out, *n.right, k, nullptr);
        out.push_back(']');
        // The first absent operand's reason wins. When both operands exist, a Div with a zero
        // right side is reported as division by zero, and any other non-finite result as not
        // finite.
        if (std::isnan(v)) {
          if (!a.empty()) {
            reason = a;
          } else if (!b.empty()) {
            reason = b;
          } else if (n.kind == Expr::Kind::Div && ev_.value(*n.right, sym_, k) == 0.0) {
            reason = n.label + ": division by zero";
          } else {
            reason = n.label + ": not finite";
          }
        }
        break;
      }
    }
    if (!reason.empty()) text(out, "reason", reason);
    out.push_back('}');
    return reason;
  }

  // Writes a condition node; returns its truth.
  bool condition(std::string& out, const Check& c) {
    // The truth comes from the shared evaluation; child nodes are written by further condition
    // calls, each of which also asks ev_ for its truth.
    const bool truth = ev_.truth(c, sym_);
    out.append("{\"type\":\"").append(kind_name(c.kind)).append("\"");
    boolean(out, "truth", truth);
    std::string why;
    // Only the earliest reason is kept, so a comparison reports its left side before its right.
    auto first = [&](const std::string& r) {
      if (why.empty()) why = r;
    };
    switch (c.kind) {
      case Condition::Kind::Cmp: {
        text(out, "op", op_name(c.op));
        key(out, "left");
        first(expr(out, *c.a, 0, nullptr));
        key(out, "right");
        first(expr(out, *c.b, 0, nullptr));
        // Crossings are also decided on bar 1, so those operands are written too.
        if (c.op == Op::CrossesAbove || c.op == Op::CrossesBelow) {
          key(out, "previous");
          out.append("{\"left\":");
          first(expr(out, *c.a, 1, nullptr));
          out.append(",\"right\":");
          first(expr(out, *c.b, 1, nullptr));
          out.push_back('}');
        }
        break;
      }
      case Condition::Kind::CrossSection: {
        text(out, "metric", metric_name(c.metric));
        text(out, "op", op_name(c.op));
        number(out, "value", c.value);
        key(out, "expr");
        const std::string r = expr(out, *c.a, 0, nullptr);
        const std::vector<double>& m = ev_.metrics(c);
        number(out, "metric_value", m[sym_]);
        key(out, "members");
        // members counts symbols with a finite metric, which are the ready symbols whose
        // expression was finite.
        out.append(num(static_cast<std::uint64_t>(
            std::count_if(m.begin(), m.end(), [](double x) { return std::isfinite(x); }))));
        // A missing metric is explained as an unready symbol first, else as the expression's own
        // absence.
        if (std::isnan(m[sym_])) {
          if (!state_.ready()) {
            first(not_ready());
          } else {
            first(r.empty() ? c.a->label + ": not finite" : r);
          }
        }
        break;
      }
      case Condition::Kind::Breadth: {
        text(out, "op", op_name(c.op));
        number(out, "ratio", c.value);
        number(out, "share", ev_.share(c));
        // This repeats the share's loop to report the counts behind it, since Evaluation caches
        // only the ratio.
        std::uint64_t ready = 0, held = 0;
        for (std::size_t i = 0; i < states_.size(); ++i) {
          if (!states_[i]->ready()) continue;
          ++ready;
          if (ev_.truth(*c.inner, i)) ++held;
        }
        key(out, "held");
        out.append(num(held));
        key(out, "ready");
        out.append(num(ready));
        // With none ready the share is 0, and this says why.
        if (ready == 0) first("no symbol is ready");
        key(out, "inner");
        condition(out, *c.inner);
        break;
      }
      case Condition::Kind::Between:
        key(out, "value");
        first(expr(out, *c.a, 0, nullptr));
        key(out, "low");
        first(expr(out, *c.b, 0, nullptr));
        key(out, "high");
        first(expr(out, *c.c, 0, nullptr));
        break;
      case Condition::Kind::Rising:
      case Condition::Kind::Falling: {
        key(out, "bars");
        out.append(num(c.bars));
        key(out, "expr");
        first(expr(out, *c.a, 0, nullptr));
        key(out, "then");
        const std::string then_label = "prev(" + c.a->label + "," + num(c.bars) + ")";
        first(expr(out, *c.a, c.bars, &then_label));
        break;
      }
      case Condition::Kind::All:
      case Condition::Kind::Any:
        key(out, "conditions");
        out.push_back('[');
        for (std::size_t i = 0; i < c.children.size(); ++i) {
          if (i > 0) out.push_back(',');
          condition(out, c.children[i]);
        }
        out.push_back(']');
        break;
      case Condition::Kind::Not:
        key(out, "condition");
        condition(out, *c.inner);
        break;
    }
    // Only a node decided false for want of a value carries a reason of its own; a not, all or
    // any shows its children's.
    if (!why.empty() && !truth) text(out, "reason", why);
    out.push_back('}');
    return truth;
  }

  // With zero bars the state has no data; otherwise the text compares the bars seen with the
  // warmup.
  std::string not_ready() const {
    if (state_.bars() == 0) return "no data";
    return "not warmed up: " + num(state_.bars()) + " of " + num(state_.warmup()) + " bars";
  }

 private:
  // Checks run in order. For bars=10 and k=12: "needs 13 bars, has 10". Next, k may be past the
  // kept window. For indicators, a missing feed is checked, then warmup, where at = bars - k is
  // the bar count as of that bar. For bars=10 and k=3 with warmup 14: "7 of 14 bars".
  std::string leaf_reason(const Node& n, std::uint64_t k) const {
    const std::uint64_t bars = state_.bars();
    if (bars == 0) return "no data";
    if (k >= bars) return "not enough history: needs " + num(k + 1) + " bars, has " + num(bars);
    if (k >= state_.length()) {
      return "not enough history: only the last " + num(state_.length()) + " bars are kept";
    }
    if (n.kind == Expr::Kind::Indicator) {
      const std::size_t e = evaluator_of(n.slot);
      if (e < plan_.evaluators.size()) {
        const auto need = indicators::required_feed(plan_.evaluators[e].name);
        if (need && !state_.last_feeds().supplies(*need)) {
          return "feed missing: " + std::string(indicators::feed_label(*need));
        }
        const std::uint64_t at = bars - k;
        const std::uint64_t w = state_.warmup_of(e);
        if (at < w) return "not warmed up: " + num(at) + " of " + num(w) + " bars";
      }
    }
    return "no value at this bar";
  }

  // A slot belongs to an evaluator either as its main slot or as one of its field slots. When none
  // matches, the result is evaluators.size(), which leaf_reason skips.
  std::size_t evaluator_of(int slot) const {
    for (std::size_t e = 0; e < plan_.evaluators.size(); ++e) {
      const EvaluatorDef& d = plan_.evaluators[e];
      if (d.slot == slot) return e;
      for (const auto& f : d.fields) {
        if (f.second == slot) return e;
      }
    }
    return plan_.evaluators.size();
  }

  const Plan& plan_;
  Evaluation& ev_;
  std::span<const SymbolState* const> states_;
  std::size_t sym_;
  const SymbolState& state_;
};

// Writes the candle as an array: time, open, high, low, close, volume.
void candle_json(std::string& out, const Candle& c) {
  out.append("[").append(std::to_string(c.time));
  for (double x : {c.open, c.high, c.low, c.close, c.volume}) {
    out.push_back(',');
    append_json_number(out, x);
  }
  out.push_back(']');
}

void strings(std::string& out, const char* k, const std::vector<std::string>& list) {
  key(out, k);
  out.push_back('[');
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0) out.push_back(',');
    json::append_string(out, list[i]);
  }
  out.push_back(']');
}

}  // namespace

// names must be sorted ascending for lower_bound. Repeated requested symbols each get their own
// entry, and by_index_ lists the entries per symbol index. Unknown names keep the Wanted default
// index, and finish treats a negative index as not found.
Explainer::Explainer(const Plan& plan, const ExplainRequest& request,
                     std::span<const std::string* const> names, std::vector<std::size_t> totals)
    : plan_(plan), request_(request), totals_(std::move(totals)), by_index_(names.size()) {
  for (const std::string& s : request.symbols) {
    Wanted w;
    w.symbol = s;
    const auto it = std::lower_bound(names.begin(), names.end(), &s,
                                     [](const std::string* a, const std::string* b) {
                                       return *a < *b;
                                     });
    if (it != names.end() && **it == s) {
      w.index = it - names.begin();
      by_index_[static_cast<std::size_t>(w.index)].push_back(wanted_.size());
    }
    wanted_.push_back(std::move(w));
  }
}

void Explainer::observe(std::int64_t t, std::span<const std::size_t> stepped,
                        std::span<const SymbolState* const> states) {
  // Traces are written only when requested and only for times within the optional from..to range.
  if (!request_.trace) return;
  if ((request_.from && t < *request_.from) || (request_.to && t > *request_.to)) return;
  std::optional<Evaluation> ev;
  for (std::size_t i : stepped) {
    if (by_index_[i].empty()) continue;
    const SymbolState& s = *states[i];
    // last keeps only a symbol's final bars. With a total of 100 and last 5, bars 95 gives 100 ≤
    // 100 and is skipped, so bars 96 to 100 are traced.
    if (request_.last && s.bars() + *request_.last <= totals_[i]) continue;
    // The evaluation is created lazily and shared by every stepped symbol at this time, so metric
    // and share caches are filled once per step.
    if (!ev) ev.emplace(plan_, states);
    std::string out;
    out.append("{\"time\":").append(std::to_string(t));
    key(out, "candle");
    candle_json(out, s.candle(0));
    Writer writer(plan_, *ev, states, i);
    key(out, "matched");
    // The tree goes into its own string because matched must come before it in the output but is
    // known only after writing it.
    std::string node;
    out.append(writer.condition(node, plan_.condition) ? "true" : "false");
    key(out, "condition");
    out.append(node);
    out.push_back('}');
    // The same entry is appended to every request naming this symbol.
    for (std::size_t w : by_index_[i]) {
      std::string& trace = wanted_[w].trace;
      if (!trace.empty()) trace.push_back(',');
      trace.append(out);
    }
  }
}

std::string Explainer::finish(std::span<const SymbolState* const> states,
                              const ScanResult& result) const {
  // A fresh evaluation over the final states decides the report.
  Evaluation ev(plan_, states);
  std::string out = "{\"symbols\":[";
  for (std::size_t w = 0; w < wanted_.size(); ++w) {
    const Wanted& want = wanted_[w];
    if (w > 0) out.push_back(',');
    out.append("{\"symbol\":");
    json::append_string(out, want.symbol);
    std::ptrdiff_t position = -1;
    // position is the last match carrying this symbol's name, or -1 when it is not listed.
    for (std::size_t m = 0; m < result.matches.size(); ++m) {
      if (result.matches[m].symbol == want.symbol) position = static_cast<std::ptrdiff_t>(m);
    }
    if (want.index < 0) {
      boolean(out, "matched", false);
      boolean(out, "listed", false);
      // A universe member with no index had no data; any other name is outside the universe.
      text(out, "reason", plan_.members.count(want.symbol) ? "no data" : "not in the universe");
    } else {
      const auto i = static_cast<std::size_t>(want.index);
      const SymbolState& s = *states[i];
      Writer writer(plan_, ev, states, i);
      std::string node;
      const bool matched = writer.condition(node, plan_.condition);
      boolean(out, "matched", matched);
      boolean(out, "listed", position >= 0);
      if (position >= 0) {
        key(out, "position");
        out.append(num(static_cast<std::uint64_t>(position) + 1));
      } else if (matched) {
        text(out, "reason", "matched but cut by the limit");
      }
      key(out, "bars");
      out.append(num(s.bars()));
      key(out, "warmup");
      out.append(num(s.warmup()));
      boolean(out, "ready", s.ready());
      if (!s.ready()) text(out, "ready_reason", writer.not_ready());
      if (s.length() > 0) {
        key(out, "time");
        out.append(std::to_string(s.candle(0).time));
      }
      key(out, "condition");
      out.append(node);
      if (plan_.rank_by) {
        key(out, "rank_by");
        writer.expr(out, *plan_.rank_by, 0, nullptr);
      }
    }
    if (request_.trace) {
      key(out, "trace");
      out.push_back('[');
      out.append(want.trace);
      out.push_back(']');
    }
    out.push_back('}');
  }
  // missing and stale appear only when they are non-empty.
  out.append("],\"scanned\":").append(num(result.scanned));
  if (!result.missing.empty()) strings(out, "missing", result.missing);
  if (!result.stale.empty()) strings(out, "stale", result.stale);
  out.push_back('}');
  return out;
}

}  // namespace quorva::screener
