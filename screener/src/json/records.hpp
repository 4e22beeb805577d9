// Reading records out of parsed JSON values: scalars by kind, enumerations, and the two forms of
// a record (an object of named fields, or an array of the values in declaration order). Every
// reader returns false with the bare conversion message in `err`, and is [[nodiscard]]: these
// run once per value of a command, so they report through a flag and one caller-owned string; the
// modules built on them (feed conversion, the spec readers) give a Status.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "quorva/screener/json.hpp"

namespace quorva::screener::json {

// The crossings between this convention and the Status of the modules built on it.
[[nodiscard]] inline Status<std::string> status(bool ok, std::string& err) {
  if (ok) return Ok{};
  return Err{std::move(err)};
}

[[nodiscard]] inline bool keep(Status<std::string> st, std::string& err) {
  if (st) return true;
  err = std::move(st.error());
  return false;
}

inline constexpr std::string_view kF64 = "f64";
inline constexpr std::string_view kI64 = "i64";
inline constexpr std::string_view kU64 = "u64";
inline constexpr std::string_view kU32 = "u32";
inline constexpr std::string_view kBool = "a boolean";
inline constexpr std::string_view kString = "a string";
inline constexpr std::string_view kSeq = "a sequence";

[[nodiscard]] inline bool fail(std::string& err, std::string m) {
  err = std::move(m);
  return false;
}

[[nodiscard]] inline bool read_f64(Value v, double& out, std::string& err) {
  switch (v.type()) {
    case Type::UInt:
      out = static_cast<double>(v.u64());
      return true;
    case Type::Int:
      out = static_cast<double>(v.i64());
      return true;
    case Type::Float:
      out = v.f64();
      return true;
    default:
      return fail(err, invalid_type(describe(v), kF64));
  }
}

[[nodiscard]] inline bool read_i64(Value v, std::int64_t& out, std::string& err) {
  switch (v.type()) {
    case Type::UInt:
      if (v.u64() > static_cast<std::uint64_t>(INT64_MAX)) {
        return fail(err, invalid_value(describe(v), kI64));
      }
      out = static_cast<std::int64_t>(v.u64());
      return true;
    case Type::Int:
      out = v.i64();
      return true;
    default:
      return fail(err, invalid_type(describe(v), kI64));
  }
}

// Unsigned integers up to `max` (u64 or u32).
[[nodiscard]] inline bool read_unsigned(Value v, std::uint64_t max, std::string_view name,
                                        std::uint64_t& out, std::string& err) {
  switch (v.type()) {
    case Type::UInt:
      if (v.u64() > max) return fail(err, invalid_value(describe(v), name));
      out = v.u64();
      return true;
    case Type::Int:
      return fail(err, invalid_value(describe(v), name));
    default:
      return fail(err, invalid_type(describe(v), name));
  }
}

[[nodiscard]] inline bool read_bool(Value v, bool& out, std::string& err) {
  if (!v.is_bool()) return fail(err, invalid_type(describe(v), kBool));
  out = v.boolean();
  return true;
}

[[nodiscard]] inline bool read_string(Value v, std::string& out, std::string& err) {
  if (!v.is_string()) return fail(err, invalid_type(describe(v), kString));
  out.assign(v.str());
  return true;
}

// An enumeration value: its name as a string, or an object with that one key and null. Inside a
// tagged node (`in_node`), an empty object payload counts as null too: `{"gt":{}}` reads as gt.
[[nodiscard]] inline bool read_enum(Value v, std::span<const std::string_view> names, int& out,
                                    std::string& err, bool in_node = false) {
  std::string_view name;
  std::optional<Value> payload;
  if (v.is_string()) {
    name = v.str();
  } else if (v.is_object()) {
    const auto ms = v.members();
    if (ms.size() != 1) return fail(err, invalid_value(kMap, "map with a single key"));
    name = ms[0].key_view();
    payload = v.member_value(ms[0]);
  } else {
    return fail(err, invalid_type(describe(v), "string or map"));
  }
  for (std::size_t k = 0; k < names.size(); ++k) {
    if (names[k] == name) {
      const bool no_payload =
          !payload || payload->is_null() ||
          (in_node && payload->is_object() && payload->members().empty());
      if (!no_payload) {
        return fail(err, invalid_type(describe(*payload), "unit"));
      }
      out = static_cast<int>(k);
      return true;
    }
  }
  return fail(err, unknown_variant(name, names));
}

struct Field {
  std::string_view name;
  bool required;
};

// A record in object form: members in the order given (`skip` names a key that is not a field,
// the tag of a node); undeclared keys are ignored; a repeated field is an error; missing required
// fields are reported after the last member, in declaration order.
template <class OnField>
[[nodiscard]] bool read_keyed(const Document* doc, std::span<const Member> members,
                              std::string_view skip, std::span<const Field> fields, std::string& err,
                              OnField&& on_field) {
  std::uint32_t seen = 0;
  for (const auto& m : members) {
    const auto key = m.key_view();
    if (!skip.empty() && key == skip) continue;
    for (std::size_t f = 0; f < fields.size(); ++f) {
      if (fields[f].name != key) continue;
      if (seen & (1u << f)) return fail(err, duplicate_field(key));
      seen |= 1u << f;
      if (!on_field(f, Value(doc, m.value))) return false;
      break;
    }
  }
  for (std::size_t f = 0; f < fields.size(); ++f) {
    if (fields[f].required && !(seen & (1u << f))) return fail(err, missing_field(fields[f].name));
  }
  return true;
}

// How surplus values of an array form are reported.
enum class Surplus : std::uint8_t {
  Command,  // "invalid length {n}, expected fewer elements in array"
  Node,     // "invalid length {n}, expected {m} elements in sequence"
};

// A record in array form: `items` holds the first values (at most one per field) and `total` the
// number of values. `what` names the record ("struct Candle", "struct variant Expr::Const").
template <class OnField>
[[nodiscard]] bool read_positional(std::span<const Value> items, std::size_t total,
                                   std::span<const Field> fields, std::string_view what,
                                   Surplus surplus, std::string& err, OnField&& on_field) {
  for (std::size_t f = 0; f < fields.size(); ++f) {
    if (f < items.size()) {
      if (!on_field(f, items[f])) return false;
    } else if (fields[f].required) {
      std::string expected(what);
      expected += " with " + std::to_string(fields.size()) +
                  (fields.size() == 1 ? " element" : " elements");
      return fail(err, invalid_length(f, expected));
    }
  }
  if (total > fields.size()) {
    if (surplus == Surplus::Command) {
      return fail(err, invalid_length(total, "fewer elements in array"));
    }
    std::string expected = std::to_string(fields.size()) +
                           (fields.size() == 1 ? " element in sequence" : " elements in sequence");
    return fail(err, invalid_length(total, expected));
  }
  return true;
}

// The first `limit` elements of an array.
inline std::size_t first_elements(Value arr, std::size_t limit, Value* out) {
  std::size_t k = 0;
  for (auto it = arr.begin(), e = arr.end(); it != e && k < limit; ++it) out[k++] = *it;
  return k;
}

// A record given as an object or an array (command values); `what` is "struct Name".
template <std::size_t N, class OnField>
[[nodiscard]] bool read_record(Value v, const std::array<Field, N>& fields, std::string_view what,
                               std::string& err, OnField&& on_field) {
  if (v.is_object()) {
    return read_keyed(v.document(), v.members(), {}, std::span<const Field>(fields), err, on_field);
  }
  if (v.is_array()) {
    std::array<Value, N> items{};
    const std::size_t k = first_elements(v, N, items.data());
    return read_positional(std::span<const Value>(items.data(), k), v.size(),
                           std::span<const Field>(fields), what, Surplus::Command, err, on_field);
  }
  return fail(err, invalid_type(describe(v), what));
}

// A list: every element read by `on_item`.
template <class OnItem>
[[nodiscard]] bool read_list(Value v, std::string& err, OnItem&& on_item) {
  if (!v.is_array()) return fail(err, invalid_type(describe(v), kSeq));
  for (Value e : v) {
    if (!on_item(e)) return false;
  }
  return true;
}

}  // namespace quorva::screener::json
