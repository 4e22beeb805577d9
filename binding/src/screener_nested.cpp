/*
 * Reads three nested Arrow columns (per-bar trade lists, two-sided order books and cross-sections
 * of members) into screener records, one record per table row in the given row ranges. Each public
 * reader first checks the column's schema against fixed field specs with match, and a mismatch
 * becomes a Shape fault carrying the column's type text. The child positions found then are reused
 * for every row. each_row maps each table row to its chunk and slot, and a per-row lambda appends
 * one record to out. Reading stops at the first null or bad side, leaving the records appended so
 * far in out.
 */
#include "screener_nested.hpp"

#include <string_view>

namespace quorva::binding {

namespace qs = quorva::screener;

const char* const kTradesType = "list<struct<price, size, side, timestamp>>";
const char* const kBooksType =
    "struct<bids: list<struct<price, size>>, asks: list<struct<price, size>>>";
const char* const kSectionsType =
    "struct<members: list<struct<change, volume, new_high, new_low>>, timestamp>";

namespace {

// A null format reads as empty, so the comparisons below never dereference a null pointer.
std::string_view format(const ArrowSchema& s) { return s.format ? s.format : ""; }

bool is_list(const ArrowSchema& s) {
  const std::string_view f = format(s);
  // A dictionary-encoded column is never taken as a list. "+l" and "+L" are the 32- and 64-bit
  // offset lists, and exactly one child is required so that children[0] can be used unchecked.
  return !s.dictionary && (f == "+l" || f == "+L") && s.n_children == 1;
}

bool is_struct(const ArrowSchema& s) { return !s.dictionary && format(s) == "+s"; }

// The type as users read it: list<struct<price: double, ...>>.
std::string type_text(const ArrowSchema& s) {
  Column c;
  describe(s, c);
  // Recursion nests the element's text inside the list's own type name from describe.
  if (is_list(s)) return c.type_name + "<" + type_text(*s.children[0]) + ">";
  if (is_struct(s)) {
    std::string out = "struct<";
    for (std::int64_t i = 0; i < s.n_children; ++i) {
      if (i) out += ", ";
      // An unnamed child is printed with an empty name before its type.
      out += std::string(s.children[i]->name ? s.children[i]->name : "") + ": " +
             type_text(*s.children[i]);
    }
    return out + ">";
  }
  return c.type_name;
}

enum class Want : std::uint8_t { Number, Integer, Text, Bool, List };

struct FieldSpec {
  const char* name;
  Want want;
  bool required;
};

bool field_ok(const ArrowSchema& s, Want want) {
  Column c;
  describe(s, c);
  switch (want) {
    // Uses ColType's declaration order: every kind at or before UInt8 counts as a number.
    case Want::Number: return c.type <= ColType::UInt8;
    case Want::Integer:
      // Integers are the kinds from Int64 through UInt8 except UInt64, plus Timestamp.
      return (c.type >= ColType::Int64 && c.type <= ColType::UInt8 && c.type != ColType::UInt64) ||
             c.type == ColType::Timestamp;
    case Want::Text: return is_text(c);
    case Want::Bool: return c.type == ColType::Bool;
    // Only list<struct> qualifies; the element struct's fields are checked by a separate match.
    case Want::List: return is_list(s) && is_struct(*s.children[0]);
  }
  return false;
}

// The child of a struct schema for each field (-1 when an optional one is absent); false when
// a required field is missing or a field has the wrong type.
template <std::size_t N>
bool match(const ArrowSchema& s, const FieldSpec (&specs)[N], std::int64_t (&at)[N]) {
  if (!is_struct(s)) return false;
  for (std::size_t f = 0; f < N; ++f) {
    at[f] = -1;
    // There is no break, so when names repeat the last matching child wins.
    for (std::int64_t i = 0; i < s.n_children; ++i) {
      const char* name = s.children[i]->name;
      if (name && std::string_view(name) == specs[f].name) at[f] = i;
    }
    // A missing field fails only when required; a present field fails when field_ok rejects its
    // type.
    if (at[f] < 0 ? specs[f].required : !field_ok(*s.children[at[f]], specs[f].want)) {
      return false;
    }
  }
  return true;
}

// One struct array and its schema, with the children that hold the wanted fields.
template <std::size_t N>
struct Record {
  const ArrowSchema* schema;
  const ArrowArray* array;
  // Child indices from match, -1 for an absent optional field; call has() before field() on
  // optional fields.
  std::int64_t at[N];

  bool has(std::size_t f) const { return at[f] >= 0; }
  // Field f of the struct's value at `slot` (the struct's offset applied).
  std::pair<const ArrowSchema*, std::pair<const ArrowArray*, std::int64_t>> field(
      std::size_t f, std::int64_t slot) const {
    const ArrowArray* child = array->children[at[f]];
    // The slot indexes the struct array; the field child's own offset is added here.
    return {schema->children[at[f]], {child, child->offset + slot}};
  }
  std::optional<double> number(std::size_t f, std::int64_t slot) const {
    auto [s, a] = field(f, slot);
    return arrow_number(*s, *a.first, a.second);
  }
  std::optional<std::int64_t> integer(std::size_t f, std::int64_t slot) const {
    auto [s, a] = field(f, slot);
    return arrow_integer(*s, *a.first, a.second);
  }
  std::optional<bool> flag(std::size_t f, std::int64_t slot) const {
    auto [s, a] = field(f, slot);
    return arrow_bool(*s, *a.first, a.second);
  }
  std::optional<std::string_view> text(std::size_t f, std::int64_t slot) const {
    auto [s, a] = field(f, slot);
    return arrow_text(*s, *a.first, a.second);
  }
};

// The items of a list at `slot`: the struct array of its elements and their slots [begin, end).
struct Items {
  const ArrowArray* array;
  std::int64_t begin, end;
};

std::optional<Items> list_items(const ArrowSchema& s, const ArrowArray& a, std::int64_t slot) {
  // A null list gives nullopt, which every caller turns into a Null fault for the row.
  if (!arrow_valid(a, slot)) return std::nullopt;
  const ArrowArray* child = a.children[0];
  std::int64_t b, e;
  // Offsets hold one more entry than slots. For example, offsets [0, 3, 3] make slot 0 cover [0,
  // 3) and slot 1 the empty [3, 3).
  if (format(s) == "+l") {
    const auto* o = static_cast<const std::int32_t*>(a.buffers[1]);
    b = o[slot];
    e = o[slot + 1];
  } else {
    const auto* o = static_cast<const std::int64_t*>(a.buffers[1]);
    b = o[slot];
    e = o[slot + 1];
  }
  // The element array's offset is added so that begin and end index its values directly.
  return Items{child, child->offset + b, child->offset + e};
}

// Calls read(piece array, slot, table row) for every row; stops at the first fault.
template <class Fn>
std::optional<NestedFault> each_row(const Column& c, std::span<const Rows> rows, Fn&& read) {
  for (const Rows& r : rows) {
    for (std::int64_t row = r.begin; row < r.end; ++row) {
      // locate gives the piece holding the table row and the row's position within it;
      // piece->first turns that into an array slot.
      auto [piece, k] = c.locate(row);
      // The first fault ends the whole read; records already appended stay in out.
      if (auto f = read(*piece->array, piece->first + k, row)) return f;
    }
  }
  return std::nullopt;
}

NestedFault null_at(std::int64_t row) { return NestedFault{NestedFault::Null, row, {}}; }

std::size_t count(std::span<const Rows> rows) {
  std::size_t n = 0;
  for (const Rows& r : rows) n += static_cast<std::size_t>(r.end - r.begin);
  return n;
}

constexpr FieldSpec kTradeFields[] = {{"price", Want::Number, true},
                                      {"size", Want::Number, true},
                                      {"side", Want::Text, true},
                                      {"timestamp", Want::Integer, false}};
constexpr FieldSpec kLevelFields[] = {{"price", Want::Number, true},
                                      {"size", Want::Number, true}};
constexpr FieldSpec kBookFields[] = {{"bids", Want::List, true}, {"asks", Want::List, true}};
constexpr FieldSpec kMemberFields[] = {{"change", Want::Number, true},
                                       {"volume", Want::Number, true},
                                       {"new_high", Want::Bool, false},
                                       {"new_low", Want::Bool, false}};
constexpr FieldSpec kSectionFields[] = {{"members", Want::List, true},
                                        {"timestamp", Want::Integer, false}};

NestedFault shape(const Column& c) {
  // Shape faults always report row 0, with the column's type text, or its type_name when it has no
  // schema.
  return NestedFault{NestedFault::Shape, 0, c.schema ? type_text(*c.schema) : c.type_name};
}

// The levels of one side of a book.
std::optional<NestedFault> read_levels(const ArrowSchema& list, const ArrowArray& a,
                                       std::int64_t slot, std::int64_t row,
                                       std::vector<qs::Level>& out) {
  const auto items = list_items(list, a, slot);
  if (!items) return null_at(row);
  Record<2> level{list.children[0], items->array, {}};
  // The result is ignored because read_books matched the level fields of both sides before any
  // row; this call only fills level.at.
  match(*level.schema, kLevelFields, level.at);
  out.reserve(static_cast<std::size_t>(items->end - items->begin));
  for (std::int64_t j = items->begin; j < items->end; ++j) {
    const auto price = level.number(0, j), size = level.number(1, j);
    // A null element, price or size makes the whole row a Null fault.
    if (!arrow_valid(*items->array, j) || !price || !size) return null_at(row);
    out.push_back(qs::Level{*price, *size});
  }
  return std::nullopt;
}

}  // namespace

std::optional<NestedFault> read_trades(const Column& c, std::span<const Rows> rows,
                                       std::vector<std::vector<qs::TradePrint>>& out) {
  std::int64_t at[4];
  // Only a list of structs holding price, size and side of the right types passes; at is then
  // reused for every row.
  if (!c.schema || !is_list(*c.schema) || !match(*c.schema->children[0], kTradeFields, at)) {
    return shape(c);
  }
  out.reserve(count(rows));
  return each_row(c, rows, [&](const ArrowArray& a, std::int64_t slot, std::int64_t row)
                               -> std::optional<NestedFault> {
    const auto items = list_items(*c.schema, a, slot);
    if (!items) return null_at(row);
    Record<4> trade{c.schema->children[0], items->array, {at[0], at[1], at[2], at[3]}};
    // The bar is appended before its items are read, so a fault leaves a partial bar at the end of
    // out.
    std::vector<qs::TradePrint>& bar = out.emplace_back();
    bar.reserve(static_cast<std::size_t>(items->end - items->begin));
    for (std::int64_t j = items->begin; j < items->end; ++j) {
      const auto price = trade.number(0, j), size = trade.number(1, j);
      const auto side = trade.text(2, j);
      if (!arrow_valid(*items->array, j) || !price || !size || !side) return null_at(row);
      std::int64_t stamp = 0;  // an absent timestamp is 0, as in JSON
      if (trade.has(3)) {
        const auto t = trade.integer(3, j);
        if (!t) return null_at(row);
        stamp = *t;
      }
      // The match is exact and case-sensitive, so "Buy" is reported as a Side fault holding that
      // text.
      if (*side != "buy" && *side != "sell") {
        return NestedFault{NestedFault::Side, row, std::string(*side)};
      }
      bar.push_back(qs::TradePrint{*price, *size, *side == "buy" ? qs::Side::Buy : qs::Side::Sell,
                                   stamp});
    }
    return std::nullopt;
  });
}

std::optional<NestedFault> read_books(const Column& c, std::span<const Rows> rows,
                                      std::vector<qs::OrderBook>& out) {
  std::int64_t at[2];
  if (!c.schema || !match(*c.schema, kBookFields, at)) return shape(c);
  std::int64_t level_at[2];
  // Each side's element struct must hold price and size. level_at is discarded because read_levels
  // matches again for every row.
  for (std::int64_t side : at) {
    if (!match(*c.schema->children[side]->children[0], kLevelFields, level_at)) return shape(c);
  }
  out.reserve(count(rows));
  return each_row(c, rows, [&](const ArrowArray& a, std::int64_t slot, std::int64_t row)
                               -> std::optional<NestedFault> {
    if (!arrow_valid(a, slot)) return null_at(row);
    qs::OrderBook& book = out.emplace_back();
    // Index 0 is bids and 1 is asks, the same order as kBookFields and at.
    std::vector<qs::Level>* sides[] = {&book.bids, &book.asks};
    for (int s = 0; s < 2; ++s) {
      const ArrowArray& list = *a.children[at[s]];
      // The slot indexes the book struct; the side's list child needs its own offset added.
      if (auto f = read_levels(*c.schema->children[at[s]], list, list.offset + slot, row,
                               *sides[s])) {
        // A null or bad level on either side faults the row, possibly after bids were already
        // filled.
        return f;
      }
    }
    return std::nullopt;
  });
}

std::optional<NestedFault> read_sections(const Column& c, std::span<const Rows> rows,
                                         std::vector<qs::CrossSection>& out) {
  std::int64_t at[2], member_at[4];
  // The members element struct is checked once, before any row is read.
  if (!c.schema || !match(*c.schema, kSectionFields, at) ||
      !match(*c.schema->children[at[0]]->children[0], kMemberFields, member_at)) {
    return shape(c);
  }
  const ArrowSchema& members_schema = *c.schema->children[at[0]];
  out.reserve(count(rows));
  return each_row(c, rows, [&](const ArrowArray& a, std::int64_t slot, std::int64_t row)
                               -> std::optional<NestedFault> {
    if (!arrow_valid(a, slot)) return null_at(row);
    // The section struct is read at the each_row slot; field() adds the child offsets.
    Record<2> section{c.schema, &a, {at[0], at[1]}};
    qs::CrossSection& cs = out.emplace_back();
    // An absent timestamp leaves cs.timestamp at its default.
    if (section.has(1)) {
      const auto t = section.integer(1, slot);
      if (!t) return null_at(row);
      cs.timestamp = *t;
    }
    const ArrowArray& list = *a.children[at[0]];
    // The members list child is offset the same way as the book sides.
    const auto items = list_items(members_schema, list, list.offset + slot);
    if (!items) return null_at(row);
    Record<4> member{members_schema.children[0], items->array,
                     {member_at[0], member_at[1], member_at[2], member_at[3]}};
    cs.members.reserve(static_cast<std::size_t>(items->end - items->begin));
    for (std::int64_t j = items->begin; j < items->end; ++j) {
      const auto change = member.number(0, j), volume = member.number(1, j);
      if (!arrow_valid(*items->array, j) || !change || !volume) return null_at(row);
      qs::CrossSectionMember m;
      m.change = *change;
      m.volume = *volume;
      // Fields 2 and 3 are new_high and new_low, following kMemberFields.
      for (std::size_t f = 2; f < 4; ++f) {
        if (!member.has(f)) continue;  // absent flags are false, as in JSON
        const auto v = member.flag(f, j);
        // A present but null flag is a Null fault, unlike an absent flag column.
        if (!v) return null_at(row);
        (f == 2 ? m.new_high : m.new_low) = *v;
      }
      cs.members.push_back(m);
    }
    return std::nullopt;
  });
}

}  // namespace quorva::binding
