// Reading expression and condition nodes, and the plain specification records, from parsed JSON
// values. Both the command path (a normalised document) and the specification text (a node read
// whole, members in text order) convert through these functions.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "json/records.hpp"
#include "quorva/indicators/result.hpp"
#include "quorva/screener/spec.hpp"

namespace quorva::screener::spec_json {

inline constexpr std::string_view kExprTag = "kind";
inline constexpr std::string_view kConditionTag = "type";

// The fields of the plain records, in declaration order, for both readers (the text read in one
// pass and the parsed value of a command).
inline constexpr std::array<json::Field, 7> kSpecFields = {{{"universe", true},
                                                            {"timeframe", false},
                                                            {"reference", false},
                                                            {"breadth", false},
                                                            {"condition", true},
                                                            {"rank", false},
                                                            {"limit", false}}};
inline constexpr std::array<json::Field, 2> kRankFields = {{{"by", true}, {"desc", false}}};
inline constexpr std::array<json::Field, 4> kBreadthFields = {
    {{"period", false}, {"ma_period", false}, {"pnf_box", false}, {"pnf_reversal", false}}};
inline constexpr std::string_view kSpecRecord = "struct ScanSpec";
inline constexpr std::string_view kRankRecord = "struct RankSpec";
inline constexpr std::string_view kBreadthRecord = "struct BreadthSpec";

// Checks a node's tag value and yields the variant index. The outermost node of a
// specification takes names only; nested nodes also take the 0-based variant index.
[[nodiscard]] Result<int, std::string> read_tag(json::Value tag, bool is_condition,
                                                bool outermost);
// The same check for a tag name read straight from text.
[[nodiscard]] Result<int, std::string> tag_by_name(std::string_view name, bool is_condition);

// A node given as any JSON value.
[[nodiscard]] Status<std::string> read_expr(json::Value v, bool outermost, Expr& out);
[[nodiscard]] Status<std::string> read_condition(json::Value v, bool outermost, Condition& out);

// The fields of a node whose tag has been read: object members (the tag key skipped) or the
// values that follow the tag in array form.
[[nodiscard]] Status<std::string> expr_fields(int variant, const json::Document* doc,
                                              std::span<const json::Member> members, Expr& out);
[[nodiscard]] Status<std::string> expr_items(int variant, std::span<const json::Value> items,
                                             Expr& out);
[[nodiscard]] Status<std::string> condition_fields(int variant, const json::Document* doc,
                                                   std::span<const json::Member> members,
                                                   Condition& out);
[[nodiscard]] Status<std::string> condition_items(int variant,
                                                  std::span<const json::Value> items,
                                                  Condition& out);

// The whole specification from a parsed value (bare messages).
[[nodiscard]] Result<ScanSpec, std::string> read_spec(json::Value v);

}  // namespace quorva::screener::spec_json
