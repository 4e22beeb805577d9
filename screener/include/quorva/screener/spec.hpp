// The scan specification as records: the universe, the condition tree over expressions, the
// ranking, the reference symbol, the timeframe label and the breadth settings. Trees are built
// once when a specification is read and never modified.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "quorva/indicators/result.hpp"

namespace quorva::screener {

enum class Op : std::uint8_t { Gt, Ge, Lt, Le, Eq, Ne, CrossesAbove, CrossesBelow };
enum class PriceField : std::uint8_t { Open, High, Low, Close, Volume, Hlc3, Ohlc4 };
enum class Metric : std::uint8_t { Rank, PercentileRank, ZScore };

struct Expr {
  enum class Kind : std::uint8_t { Const, Price, Indicator, Prev, Add, Sub, Mul, Div };

  Kind kind = Kind::Const;
  double value = 0.0;                 // Const
  PriceField field = PriceField::Close;  // Price
  std::string name;                   // Indicator: the type name
  std::vector<double> params;         // Indicator
  std::optional<std::string> output;  // Indicator: the "field" naming a secondary output
  std::uint32_t bars = 0;             // Prev
  std::unique_ptr<Expr> left;         // Prev ("of"), Add, Sub, Mul, Div
  std::unique_ptr<Expr> right;        // Add, Sub, Mul, Div
};

struct Condition {
  enum class Kind : std::uint8_t {
    Cmp, CrossSection, Breadth, Between, Rising, Falling, All, Any, Not
  };

  Kind kind = Kind::Cmp;
  // Cmp: left, op, right. CrossSection: expr (in `left`), metric, op, value.
  // Breadth: inner (in `inner`), op, ratio (in `value`). Between: value, low, high (in `left`,
  // `low`, `high`). Rising/Falling: expr (in `left`), bars. All/Any: children. Not: inner.
  std::unique_ptr<Expr> left;
  std::unique_ptr<Expr> right;
  std::unique_ptr<Expr> low;
  std::unique_ptr<Expr> high;
  Op op = Op::Gt;
  Metric metric = Metric::Rank;
  double value = 0.0;
  std::uint32_t bars = 0;
  std::unique_ptr<Condition> inner;
  std::vector<Condition> children;
};

struct RankSpec {
  Expr by;
  bool desc = false;
};

struct BreadthSpec {
  std::optional<std::uint64_t> period;
  std::optional<std::uint64_t> ma_period;
  std::optional<double> pnf_box;
  std::optional<std::uint64_t> pnf_reversal;
};

struct ScanSpec {
  std::vector<std::string> universe;
  std::optional<std::string> timeframe;
  std::optional<std::string> reference;
  std::optional<BreadthSpec> breadth;
  Condition condition;
  std::optional<RankSpec> rank;
  std::optional<std::uint64_t> limit;
};

// Fails with the first failing validation rule's message ("universe is empty", ...).
[[nodiscard]] Status<std::string> validate(const ScanSpec& spec);

}  // namespace quorva::screener
