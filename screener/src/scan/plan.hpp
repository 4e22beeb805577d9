// A specification compiled once for the engine: every expression carries its label and, for an
// indicator, the slot of the bar record holding its value; the evaluator keys are listed in
// first-use order with the slots their values and secondary outputs fill; the history depth and
// the feed checks are worked out in advance. States and evaluations share one plan read-only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "quorva/indicators/registry.hpp"
#include "quorva/indicators/result.hpp"
#include "quorva/screener/error.hpp"
#include "quorva/screener/spec.hpp"

namespace quorva::screener {

struct Node {
  Expr::Kind kind = Expr::Kind::Const;
  double value = 0.0;
  PriceField field = PriceField::Close;
  std::uint64_t bars = 0;  // Prev
  int slot = -1;           // Indicator: the bar record slot of its label
  std::string label;
  std::unique_ptr<Node> left;
  std::unique_ptr<Node> right;
};

struct Check {
  Condition::Kind kind = Condition::Kind::Cmp;
  Op op = Op::Gt;
  Metric metric = Metric::Rank;
  double value = 0.0;  // cross_section threshold, breadth ratio
  std::uint64_t bars = 0;
  // cmp: a, b. cross_section: a. between: a (value), b (low), c (high). rising/falling: a.
  std::unique_ptr<Node> a, b, c;
  std::unique_ptr<Check> inner;  // breadth, not
  std::vector<Check> children;   // all, any
  int cache = -1;                // cross_section and breadth: index of the per-evaluation cache
};

// One evaluator of a symbol's set: its key, how to build it, and where its values go.
struct EvaluatorDef {
  std::string key;
  std::string name;
  std::vector<double> params;
  int slot = -1;  // slot of the bare key, when some expression reads it
  std::vector<std::pair<std::string, int>> fields;  // (output suffix, slot) read by expressions
};

// The breadth settings with their defaults applied.
struct BreadthParams {
  std::uint64_t period = 52;
  std::uint64_t ma_period = 200;
  double pnf_box = 0.01;
  std::uint64_t pnf_reversal = 3;
};

struct Plan {
  std::vector<std::string> universe;
  std::unordered_set<std::string> members;  // the universe, for membership tests
  std::optional<std::string> timeframe;
  std::optional<std::string> reference;
  BreadthParams breadth;
  Check condition;
  std::unique_ptr<Node> rank_by;
  bool desc = false;
  std::optional<std::uint64_t> limit;

  std::vector<EvaluatorDef> evaluators;
  std::size_t slots = 0;
  std::size_t capacity = 2;  // bar records kept per state
  // The indicator expressions held directly by condition nodes and the rank, in walk order: the
  // ones whose feed a step must supply. Each type name with its feed (nullopt: unknown name).
  struct FeedNeed {
    std::string name;
    std::optional<indicators::FeedRequirement> feed;
  };
  std::vector<FeedNeed> direct_indicators;
  bool needs_sections = false;  // some indicator of the condition or rank reads cross-sections
  int caches = 0;

  explicit Plan(const ScanSpec& spec);
};

// True when every feed `needs` names is among the supplied ones.
struct FeedPresence {
  bool reference = false;
  bool derivs = false;
  bool books = false;
  bool trades = false;
  bool sections = false;

  bool supplies(indicators::FeedRequirement need) const;
};

// The feed check of a step or a series: every indicator held directly by a condition node or the
// rank must have its feed supplied ("indicator Beta needs the reference feed, which this scan
// does not supply"); an unknown type name is UnknownIndicator.
[[nodiscard]] Status<ScreenerError> check_requirements(const Plan& plan,
                                                       const FeedPresence& supplied);

}  // namespace quorva::screener
