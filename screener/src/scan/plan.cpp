#include "scan/plan.hpp"

#include <algorithm>
#include <map>

#include "quorva/indicators/text.hpp"
#include "scan/labels.hpp"

namespace quorva::screener {

using indicators::FeedRequirement;

bool FeedPresence::supplies(FeedRequirement need) const {
  switch (need) {
    case FeedRequirement::None:
      return true;
    case FeedRequirement::Reference:
      return reference;
    case FeedRequirement::Derivs:
      return derivs;
    case FeedRequirement::Books:
      return books;
    case FeedRequirement::Trades:
      return trades;
    case FeedRequirement::TradesAndBooks:
      return trades && books;
    case FeedRequirement::Sections:
      return sections;
  }
  return false;
}

Status<ScreenerError> check_requirements(const Plan& plan, const FeedPresence& supplied) {
  for (const Plan::FeedNeed& need : plan.direct_indicators) {
    if (!need.feed) return Err{ScreenerError::unknown_indicator(need.name)};
    if (!supplied.supplies(*need.feed)) {
      return Err{ScreenerError::missing_feed(need.name,
                                             std::string(indicators::feed_label(*need.feed)))};
    }
  }
  return Ok{};
}

namespace {

// The feed of a name as the plan needs it: an alias takes its canonical type's requirement.
std::optional<FeedRequirement> feed_of(const std::string& name) {
  const indicators::CatalogueEntry* entry = indicators::find_entry(name);
  if (entry != nullptr && !entry->alias_of.empty()) return indicators::required_feed(entry->alias_of);
  return indicators::required_feed(name);
}

// The identity of an indicator node's evaluator: its type name and the exact parameter values
// (shortest round-trip digits, so 20 and 20.0 agree and -0 is 0). Labels saturate large
// integers, so two different parameters can share a label; they never share an evaluator.
std::string exact_key(const Expr& e) {
  std::string out = e.name;
  out.push_back('(');
  for (std::size_t i = 0; i < e.params.size(); ++i) {
    if (i > 0) out.push_back(',');
    out += plain_number(e.params[i] == 0.0 ? 0.0 : e.params[i]);
  }
  out.push_back(')');
  return out;
}

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

// Compiles the trees in the order in which evaluators are first used: cmp left then right;
// between value, low, high; cross_section, rising and falling their expression; breadth its inner
// condition; all and any their members in order; not its condition; then the rank expression.
class Compiler {
 public:
  explicit Compiler(Plan& plan) : plan_(plan) {}

  std::unique_ptr<Node> expr(const Expr& e) {
    auto n = std::make_unique<Node>();
    n->kind = e.kind;
    n->value = e.value;
    n->field = e.field;
    n->bars = e.bars;
    n->label = label(e);
    switch (e.kind) {
      case Expr::Kind::Const:
      case Expr::Kind::Price:
        break;
      case Expr::Kind::Indicator:
        indicator(e, *n);
        break;
      case Expr::Kind::Prev:
        n->left = expr(*e.left);
        break;
      case Expr::Kind::Add:
      case Expr::Kind::Sub:
      case Expr::Kind::Mul:
      case Expr::Kind::Div:
        n->left = expr(*e.left);
        n->right = expr(*e.right);
        break;
    }
    return n;
  }

  // An expression held directly by a condition node (or the rank): its feed is checked per step.
  std::unique_ptr<Node> direct(const Expr& e) {
    if (e.kind == Expr::Kind::Indicator) {
      plan_.direct_indicators.push_back({e.name, feed_of(e.name)});
    }
    return expr(e);
  }

  Check condition(const Condition& c) {
    Check k;
    k.kind = c.kind;
    k.op = c.op;
    k.metric = c.metric;
    k.value = c.value;
    k.bars = c.bars;
    switch (c.kind) {
      case Condition::Kind::Cmp:
        k.a = direct(*c.left);
        k.b = direct(*c.right);
        break;
      case Condition::Kind::CrossSection:
        k.a = direct(*c.left);
        k.cache = plan_.caches++;
        break;
      case Condition::Kind::Breadth:
        k.inner = std::make_unique<Check>(condition(*c.inner));
        k.cache = plan_.caches++;
        break;
      case Condition::Kind::Between:
        k.a = direct(*c.left);
        k.b = direct(*c.low);
        k.c = direct(*c.high);
        break;
      case Condition::Kind::Rising:
      case Condition::Kind::Falling:
        k.a = direct(*c.left);
        break;
      case Condition::Kind::All:
      case Condition::Kind::Any:
        k.children.reserve(c.children.size());
        for (const Condition& child : c.children) k.children.push_back(condition(child));
        break;
      case Condition::Kind::Not:
        k.inner = std::make_unique<Check>(condition(*c.inner));
        break;
    }
    return k;
  }

 private:
  void indicator(const Expr& e, Node& n) {
    const std::string exact = exact_key(e);
    auto [slot_it, new_slot] = slots_.try_emplace(e.output ? exact + "." + *e.output : exact,
                                                  static_cast<int>(plan_.slots));
    if (new_slot) ++plan_.slots;
    n.slot = slot_it->second;

    if (auto req = feed_of(e.name); req && *req == FeedRequirement::Sections) {
      plan_.needs_sections = true;
    }

    auto [def_it, new_def] = defs_.try_emplace(exact, plan_.evaluators.size());
    if (new_def) {
      EvaluatorDef def;
      def.key = indicator_key(e);
      def.name = e.name;
      def.params = e.params;
      plan_.evaluators.push_back(std::move(def));
    }
    EvaluatorDef& def = plan_.evaluators[def_it->second];
    if (!e.output) {
      def.slot = n.slot;
    } else if (std::none_of(def.fields.begin(), def.fields.end(),
                            [&](const auto& f) { return f.first == *e.output; })) {
      def.fields.emplace_back(*e.output, n.slot);
    }
  }

  Plan& plan_;
  std::map<std::string, int> slots_;
  std::map<std::string, std::size_t> defs_;
};

// The deepest position back from the latest bar that evaluating `n` at position 0 reads.
std::uint64_t lookback(const Node& n) {
  switch (n.kind) {
    case Expr::Kind::Prev:
      return saturating_add(n.bars, lookback(*n.left));
    case Expr::Kind::Add:
    case Expr::Kind::Sub:
    case Expr::Kind::Mul:
    case Expr::Kind::Div:
      return std::max(lookback(*n.left), lookback(*n.right));
    default:
      return 0;
  }
}

// The deepest position a condition reads, crosses and rising/falling included: a crossing reads
// its operands one bar further back, rising and falling `bars` further back.
std::uint64_t depth(const Check& c) {
  switch (c.kind) {
    case Condition::Kind::Cmp: {
      std::uint64_t d = std::max(lookback(*c.a), lookback(*c.b));
      if (c.op == Op::CrossesAbove || c.op == Op::CrossesBelow) d = saturating_add(d, 1);
      return d;
    }
    case Condition::Kind::CrossSection:
      return lookback(*c.a);
    case Condition::Kind::Between:
      return std::max({lookback(*c.a), lookback(*c.b), lookback(*c.c)});
    case Condition::Kind::Rising:
    case Condition::Kind::Falling:
      return saturating_add(lookback(*c.a), c.bars);
    case Condition::Kind::Breadth:
    case Condition::Kind::Not:
      return depth(*c.inner);
    case Condition::Kind::All:
    case Condition::Kind::Any: {
      std::uint64_t d = 0;
      for (const Check& child : c.children) d = std::max(d, depth(child));
      return d;
    }
  }
  return 0;
}

}  // namespace

Plan::Plan(const ScanSpec& spec)
    : universe(spec.universe),
      members(spec.universe.begin(), spec.universe.end()),
      timeframe(spec.timeframe),
      reference(spec.reference),
      limit(spec.limit) {
  if (spec.breadth) {
    const BreadthSpec& b = *spec.breadth;
    if (b.period) breadth.period = *b.period;
    if (b.ma_period) breadth.ma_period = *b.ma_period;
    if (b.pnf_box) breadth.pnf_box = *b.pnf_box;
    if (b.pnf_reversal) breadth.pnf_reversal = *b.pnf_reversal;
  }
  Compiler compiler(*this);
  condition = compiler.condition(spec.condition);
  std::uint64_t deepest = depth(condition);
  if (spec.rank) {
    rank_by = compiler.direct(spec.rank->by);
    desc = spec.rank->desc;
    deepest = std::max(deepest, lookback(*rank_by));
  }
  // At least one record behind the latest, so that crossings see the previous bar.
  capacity = static_cast<std::size_t>(saturating_add(std::max<std::uint64_t>(deepest, 1), 1));
}

}  // namespace quorva::screener
