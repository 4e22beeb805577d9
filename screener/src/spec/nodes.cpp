/*
 * Converts parsed JSON values into Expr and Condition trees and into the ScanSpec, RankSpec and
 * BreadthSpec records. A node comes either as an object holding its tag key plus named fields, or
 * as an array whose first element is the tag and whose other elements are the fields in
 * declaration order. read_node picks the form, read_tag turns the tag into a variant index, and
 * expr_field or condition_field stores each field, recursing through read_child for nested nodes.
 * The variant index is cast straight to Expr::Kind or Condition::Kind, so the name lists, field
 * lists and enums share one order. Errors go into a string filled by the first failing reader and
 * come back wrapped by status or keep.
 */
#include "spec/nodes.hpp"

#include <algorithm>
#include <array>
#include <type_traits>
#include <vector>

namespace quorva::screener::spec_json {

using json::fail;
using json::Field;
using json::keep;
using json::status;
using json::Value;

namespace {

// Position k is the variant index: it is the value read_tag yields for the name, it is cast to
// Expr::Kind, and expr_field_list uses it to pick the field list, e.g. "prev" is 3 and so reads
// kPrevF.
constexpr std::array<std::string_view, 8> kExprNames = {"const", "price", "indicator", "prev",
                                                        "add",   "sub",   "mul",       "div"};
// Descriptions of each expression variant, indexed the same way and handed to read_positional for
// its array-form messages.
constexpr std::array<std::string_view, 8> kExprVariants = {
    "struct variant Expr::Const", "struct variant Expr::Price", "struct variant Expr::Indicator",
    "struct variant Expr::Prev",  "struct variant Expr::Add",   "struct variant Expr::Sub",
    "struct variant Expr::Mul",   "struct variant Expr::Div"};
// Same scheme for conditions: "rising" is 4 and "falling" is 5, and both read kTrendF.
constexpr std::array<std::string_view, 9> kConditionNames = {
    "cmp", "cross_section", "breadth", "between", "rising", "falling", "all", "any", "not"};
constexpr std::array<std::string_view, 9> kConditionVariants = {
    "struct variant Condition::Cmp",     "struct variant Condition::CrossSection",
    "struct variant Condition::Breadth", "struct variant Condition::Between",
    "struct variant Condition::Rising",  "struct variant Condition::Falling",
    "struct variant Condition::All",     "struct variant Condition::Any",
    "struct variant Condition::Not"};

// The index found here is cast to Op, so this order must match the Op enumerators.
constexpr std::array<std::string_view, 8> kOps = {
    "gt", "ge", "lt", "le", "eq", "ne", "crosses_above", "crosses_below"};
// The index found here is cast to PriceField.
constexpr std::array<std::string_view, 7> kPriceFields = {"open",   "high", "low",  "close",
                                                          "volume", "hlc3", "ohlc4"};
// The index found here is cast to Metric.
constexpr std::array<std::string_view, 3> kMetrics = {"rank", "percentile_rank", "z_score"};

// Fields of each variant, in declaration order.
constexpr Field kConstF[] = {{"value", true}};
constexpr Field kPriceF[] = {{"field", true}};
// The field index f seen by expr_field is the position in this list: 0 name, 1 params, 2 the text
// key "field", which is stored in out.output.
constexpr Field kIndicatorF[] = {{"name", true}, {"params", false}, {"field", false}};
// "of" goes to out.left and "bars" to out.bars.
constexpr Field kPrevF[] = {{"of", true}, {"bars", true}};
constexpr Field kBinaryF[] = {{"left", true}, {"right", true}};

// For Cmp, f 1 is the operator and f 0 and 2 are the two sides.
constexpr Field kCmpF[] = {{"left", true}, {"op", true}, {"right", true}};
// "expr" goes to out.left; "value" is the threshold stored in out.value.
constexpr Field kCrossF[] = {{"expr", true}, {"metric", true}, {"op", true}, {"value", true}};
// "inner" is a nested condition; "ratio" is stored in out.value.
constexpr Field kBreadthCondF[] = {{"inner", true}, {"op", true}, {"ratio", true}};
// "value" goes to out.left, and the bounds go to out.low and out.high.
constexpr Field kBetweenF[] = {{"value", true}, {"low", true}, {"high", true}};
constexpr Field kTrendF[] = {{"expr", true}, {"bars", true}};
// Shared by All and Any; the list fills out.children.
constexpr Field kListF[] = {{"conditions", true}};
// The single nested condition goes to out.inner.
constexpr Field kNotF[] = {{"condition", true}};

// Variants 4 to 7 (add, sub, mul, div) all fall to the default and share the left/right list.
// Callers pass only indices that read_tag or tag_by_name checked.
std::span<const Field> expr_field_list(int variant) {
  switch (variant) {
    case 0:
      return kConstF;
    case 1:
      return kPriceF;
    case 2:
      return kIndicatorF;
    case 3:
      return kPrevF;
    default:
      return kBinaryF;
  }
}

// Rising and Falling share kTrendF, All and Any share kListF, and the default is Not (8).
std::span<const Field> condition_field_list(int variant) {
  switch (variant) {
    case 0:
      return kCmpF;
    case 1:
      return kCrossF;
    case 2:
      return kBreadthCondF;
    case 3:
      return kBetweenF;
    case 4:
    case 5:
      return kTrendF;
    case 6:
    case 7:
      return kListF;
    default:
      return kNotF;
  }
}

// The upper limit given to read_unsigned is the uint32 maximum, so the narrowing cast happens only
// after that reader accepted the value.
[[nodiscard]] bool read_u32(Value v, std::uint32_t& out, std::string& err) {
  std::uint64_t u = 0;
  if (!json::read_unsigned(v, 0xFFFFFFFFu, json::kU32, u, err)) return false;
  out = static_cast<std::uint32_t>(u);
  return true;
}

// Each call allocates a fresh child and replaces any earlier one. The child is read as a nested
// node (outermost false), so its tag may also be a numeric index. keep folds the child's Status
// into the err convention.
[[nodiscard]] bool read_child(Value v, std::unique_ptr<Expr>& out, std::string& err) {
  out = std::make_unique<Expr>();
  return keep(read_expr(v, false, *out), err);
}

[[nodiscard]] bool read_child(Value v, std::unique_ptr<Condition>& out, std::string& err) {
  out = std::make_unique<Condition>();
  return keep(read_condition(v, false, *out), err);
}

// One field of an expression variant.
[[nodiscard]] bool expr_field(int variant, std::size_t f, Value v, Expr& out, std::string& err) {
  // The kind is set on every field call, so the node carries its variant whichever field is read
  // first.
  out.kind = static_cast<Expr::Kind>(variant);
  switch (out.kind) {
    case Expr::Kind::Const:
      return json::read_f64(v, out.value, err);
    case Expr::Kind::Price: {
      int k = 0;
      if (!json::read_enum(v, kPriceFields, k, err, /*in_node=*/true)) return false;
      out.field = static_cast<PriceField>(k);
      return true;
    }
    case Expr::Kind::Indicator:
      // Field 0 is the name and field 1 is the params list. The list is cleared first so it holds
      // only this value's elements.
      if (f == 0) return json::read_string(v, out.name, err);
      if (f == 1) {
        out.params.clear();
        return json::read_list(v, err, [&](Value e) {
          double d = 0.0;
          if (!json::read_f64(e, d, err)) return false;
          out.params.push_back(d);
          return true;
        });
      }
      // Field 2, written "field" in the text, may be null and then leaves no output name.
      if (v.is_null()) {
        out.output.reset();
        return true;
      }
      out.output.emplace();
      return json::read_string(v, *out.output, err);
    // Field 0 ("of") is a nested expression and field 1 the bar count, limited to uint32.
    case Expr::Kind::Prev:
      if (f == 0) return read_child(v, out.left, err);
      return read_u32(v, out.bars, err);
    // Add, Sub, Mul and Div: field 0 is the left operand and field 1 the right one.
    default:
      return read_child(v, f == 0 ? out.left : out.right, err);
  }
}

[[nodiscard]] bool condition_field(int variant, std::size_t f, Value v, Condition& out,
                                   std::string& err) {
  out.kind = static_cast<Condition::Kind>(variant);
  // A shared reader for the operator field of Cmp, CrossSection and Breadth; all three store it in
  // out.op.
  auto op = [&](Value x) {
    int k = 0;
    if (!json::read_enum(x, kOps, k, err, /*in_node=*/true)) return false;
    out.op = static_cast<Op>(k);
    return true;
  };
  switch (out.kind) {
    case Condition::Kind::Cmp:
      if (f == 1) return op(v);
      return read_child(v, f == 0 ? out.left : out.right, err);
    // Fields are expr (0) into out.left, metric (1), op (2) and the numeric threshold (3) into
    // out.value.
    case Condition::Kind::CrossSection:
      if (f == 0) return read_child(v, out.left, err);
      if (f == 1) {
        int k = 0;
        if (!json::read_enum(v, kMetrics, k, err, /*in_node=*/true)) return false;
        out.metric = static_cast<Metric>(k);
        return true;
      }
      if (f == 2) return op(v);
      return json::read_f64(v, out.value, err);
    // Fields are the nested condition (0) into out.inner, op (1) and ratio (2) into out.value.
    case Condition::Kind::Breadth:
      if (f == 0) return read_child(v, out.inner, err);
      if (f == 1) return op(v);
      return json::read_f64(v, out.value, err);
    case Condition::Kind::Between:
      // f 0 is the tested value, f 1 the low bound, and anything else (f 2) the high bound.
      return read_child(v, f == 0 ? out.left : (f == 1 ? out.low : out.high), err);
    case Condition::Kind::Rising:
    case Condition::Kind::Falling:
      if (f == 0) return read_child(v, out.left, err);
      return read_u32(v, out.bars, err);
    // The children are cleared, then each list element is read as a nested condition and appended
    // in list order.
    case Condition::Kind::All:
    case Condition::Kind::Any:
      out.children.clear();
      return json::read_list(v, err, [&](Value e) {
        out.children.emplace_back();
        return keep(read_condition(e, false, out.children.back()), err);
      });
    case Condition::Kind::Not:
      return read_child(v, out.inner, err);
  }
  return true;
}

// Generic over the node type: fields_of maps a variant to its field list, and on_field stores one
// field. Both the object and the array form end up in the same per-field dispatcher.
template <class Node, class FieldsOf, class OnField>
[[nodiscard]] bool read_node(Value v, bool outermost, bool is_condition, std::string_view tag_key,
               std::string_view what, Node& out, std::string& err, FieldsOf fields_of,
               OnField on_field) {
  // All members are scanned for the tag before any field is read, so a bad tag is reported ahead
  // of any field error.
  if (v.is_object()) {
    // The tag is checked where it stands among the keys; a repeated tag fails at its repeat.
    int variant = -1;
    for (const auto& m : v.members()) {
      if (m.key_view() != tag_key) continue;
      if (variant >= 0) return fail(err, json::duplicate_field(tag_key));
      auto tag = read_tag(v.member_value(m), is_condition, outermost);
      if (!tag) return fail(err, std::move(tag.error()));
      variant = *tag;
    }
    // An object with no tag member at all fails on the tag key.
    if (variant < 0) return fail(err, json::missing_field(tag_key));
    // The tag is passed to read_keyed as the key to leave out, and fields_of gives the list the
    // other members are checked against.
    return json::read_keyed(v.document(), v.members(), tag_key, fields_of(variant), err,
                            [&](std::size_t f, Value x) { return on_field(variant, f, x); });
  }
  if (v.is_array()) {
    // An empty array has no tag, and this is reported the same way as an object without one.
    if (v.size() == 0) return fail(err, json::missing_field(tag_key));
    // The elements are copied into a vector so that those after the tag can be handed on as one
    // contiguous span.
    std::vector<Value> items;
    items.reserve(v.size());
    for (Value e : v) items.push_back(e);
    auto tag = read_tag(items[0], is_condition, outermost);
    if (!tag) return fail(err, std::move(tag.error()));
    auto rest = std::span<const Value>(items).subspan(1);
    if constexpr (std::is_same_v<Node, Condition>) {
      return keep(condition_items(*tag, rest, out), err);
    } else {
      return keep(expr_items(*tag, rest, out), err);
    }
  }
  // A scalar node is a type error naming `what`, e.g. "internally tagged enum Expr".
  return fail(err, json::invalid_type(json::describe(v), what));
}

}  // namespace

// A linear search in which the position of the match is the variant index. An unknown name fails
// with an error built from the name and the whole list.
Result<int, std::string> tag_by_name(std::string_view name, bool is_condition) {
  const auto names = is_condition ? std::span<const std::string_view>(kConditionNames)
                                  : std::span<const std::string_view>(kExprNames);
  for (std::size_t k = 0; k < names.size(); ++k) {
    if (names[k] == name) return static_cast<int>(k);
  }
  return Err{json::unknown_variant(name, names)};
}

Result<int, std::string> read_tag(Value tag, bool is_condition, bool outermost) {
  if (tag.is_string()) return tag_by_name(tag.str(), is_condition);
  // Only nested nodes accept an unsigned index: a nested condition tagged 8 is Not, while 9 fails
  // with "variant index 0 <= i < 9". A negative or fractional number, or any number on the
  // outermost node, reaches the invalid type branch below.
  if (!outermost && tag.type() == json::Type::UInt) {
    const std::uint64_t count = is_condition ? kConditionNames.size() : kExprNames.size();
    if (tag.u64() >= count) {
      return Err{json::invalid_value(json::describe(tag),
                                     "variant index 0 <= i < " + std::to_string(count))};
    }
    return static_cast<int>(tag.u64());
  }
  return Err{json::invalid_type(json::describe(tag), "variant identifier")};
}

// Used when the tag was read elsewhere, as the text reader does. The kind is set before reading so
// the node carries its variant even if read_keyed fails before any field callback runs.
Status<std::string> expr_fields(int variant, const json::Document* doc,
                                std::span<const json::Member> members, Expr& out) {
  out.kind = static_cast<Expr::Kind>(variant);
  std::string err;
  return status(json::read_keyed(doc, members, kExprTag, expr_field_list(variant), err,
                                 [&](std::size_t f, Value x) {
                                   return expr_field(variant, f, x, out, err);
                                 }),
                err);
}

// Only as many items as the variant has fields are given for reading, while the full count goes
// along so read_positional can judge the length. For example ["prev", x, 3, 9] leaves three items:
// two are read and the count is 3.
Status<std::string> expr_items(int variant, std::span<const Value> items, Expr& out) {
  out.kind = static_cast<Expr::Kind>(variant);
  const auto fields = expr_field_list(variant);
  std::string err;
  return status(json::read_positional(
                    items.first(std::min(items.size(), fields.size())), items.size(), fields,
                    kExprVariants[static_cast<std::size_t>(variant)], json::Surplus::Node, err,
                    [&](std::size_t f, Value x) { return expr_field(variant, f, x, out, err); }),
                err);
}

Status<std::string> condition_fields(int variant, const json::Document* doc,
                                     std::span<const json::Member> members, Condition& out) {
  out.kind = static_cast<Condition::Kind>(variant);
  std::string err;
  return status(json::read_keyed(doc, members, kConditionTag, condition_field_list(variant), err,
                                 [&](std::size_t f, Value x) {
                                   return condition_field(variant, f, x, out, err);
                                 }),
                err);
}

// The same scheme as expr_items over the condition lists; e.g. ["not", c] reads one item into
// out.inner.
Status<std::string> condition_items(int variant, std::span<const Value> items, Condition& out) {
  out.kind = static_cast<Condition::Kind>(variant);
  const auto fields = condition_field_list(variant);
  std::string err;
  return status(
      json::read_positional(
          items.first(std::min(items.size(), fields.size())), items.size(), fields,
          kConditionVariants[static_cast<std::size_t>(variant)], json::Surplus::Node, err,
          [&](std::size_t f, Value x) { return condition_field(variant, f, x, out, err); }),
      err);
}

// The entry point for any expression value. `outermost` decides whether read_tag also accepts a
// numeric tag.
Status<std::string> read_expr(Value v, bool outermost, Expr& out) {
  std::string err;
  return status(read_node(
                    v, outermost, false, kExprTag, "internally tagged enum Expr", out, err,
                    [](int variant) { return expr_field_list(variant); },
                    [&](int variant, std::size_t f, Value x) {
                      out.kind = static_cast<Expr::Kind>(variant);
                      return expr_field(variant, f, x, out, err);
                    }),
                err);
}

// The condition counterpart of read_expr. read_spec calls it with outermost true for the top
// condition.
Status<std::string> read_condition(Value v, bool outermost, Condition& out) {
  std::string err;
  return status(read_node(
                    v, outermost, true, kConditionTag, "internally tagged enum Condition", out,
                    err, [](int variant) { return condition_field_list(variant); },
                    [&](int variant, std::size_t f, Value x) {
                      out.kind = static_cast<Condition::Kind>(variant);
                      return condition_field(variant, f, x, out, err);
                    }),
                err);
}

// ---- the plain records ----

namespace {

// Null clears the optional; any other value must be a string.
[[nodiscard]] bool read_opt_string(Value v, std::optional<std::string>& out, std::string& err) {
  if (v.is_null()) {
    out.reset();
    return true;
  }
  out.emplace();
  return json::read_string(v, *out, err);
}

// The limit is the full uint64 range; null clears the optional.
[[nodiscard]] bool read_opt_u64(Value v, std::optional<std::uint64_t>& out, std::string& err) {
  if (v.is_null()) {
    out.reset();
    return true;
  }
  std::uint64_t u = 0;
  if (!json::read_unsigned(v, ~std::uint64_t{0}, json::kU64, u, err)) return false;
  out = u;
  return true;
}

[[nodiscard]] bool read_breadth(Value v, BreadthSpec& out, std::string& err) {
  // Field indices follow kBreadthFields: period, ma_period, pnf_box (a float that may be null) and
  // pnf_reversal.
  return json::read_record(v, kBreadthFields, kBreadthRecord, err, [&](std::size_t f, Value x) {
    switch (f) {
      case 0:
        return read_opt_u64(x, out.period, err);
      case 1:
        return read_opt_u64(x, out.ma_period, err);
      case 2:
        if (x.is_null()) {
          out.pnf_box.reset();
          return true;
        }
        out.pnf_box.emplace();
        return json::read_f64(x, *out.pnf_box, err);
      default:
        return read_opt_u64(x, out.pnf_reversal, err);
    }
  });
}

[[nodiscard]] bool read_rank(Value v, RankSpec& out, std::string& err) {
  return json::read_record(v, kRankFields, kRankRecord, err, [&](std::size_t f, Value x) {
    // The ranking expression is read as outermost, so its tag must be a name and not an index.
    if (f == 0) return keep(read_expr(x, true, out.by), err);
    return json::read_bool(x, out.desc, err);
  });
}

}  // namespace

// Field indices follow kSpecFields. Failures return the bare message with no text position.
Result<ScanSpec, std::string> read_spec(Value v) {
  ScanSpec out;
  std::string err;
  const bool ok = json::read_record(v, kSpecFields, kSpecRecord, err, [&](std::size_t f, Value x) {
    switch (f) {
      case 0:
        out.universe.clear();
        return json::read_list(x, err, [&](Value e) {
          out.universe.emplace_back();
          return json::read_string(e, out.universe.back(), err);
        });
      case 1:
        return read_opt_string(x, out.timeframe, err);
      case 2:
        return read_opt_string(x, out.reference, err);
      case 3:
        if (x.is_null()) {
          out.breadth.reset();
          return true;
        }
        out.breadth.emplace();
        return read_breadth(x, *out.breadth, err);
      case 4:
        // The condition is reset first so no earlier variant's fields survive into the new read.
        out.condition = Condition{};
        return keep(read_condition(x, true, out.condition), err);
      case 5:
        if (x.is_null()) {
          out.rank.reset();
          return true;
        }
        out.rank.emplace();
        return read_rank(x, *out.rank, err);
      default:
        // Index 6, limit, falls to the default.
        return read_opt_u64(x, out.limit, err);
    }
  });
  if (!ok) return Err{std::move(err)};
  return out;
}

}  // namespace quorva::screener::spec_json
