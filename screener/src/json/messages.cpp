// The conversion messages and the compact string writer.
#include <cstdio>

#include "json/printable.hpp"
#include "quorva/indicators/text.hpp"
#include "quorva/screener/json.hpp"

namespace quorva::screener::json {

// Each describe_ helper renders a scalar in the form used after "invalid type:" or "invalid
// value:" in a conversion message. describe() below picks one by the node's type.
std::string describe_unsigned(std::uint64_t u) { return fill("integer `{}`", {std::to_string(u)}); }
std::string describe_signed(std::int64_t i) { return fill("integer `{}`", {std::to_string(i)}); }
std::string describe_float(double d) { return fill("floating point `{}`", {json_number(d)}); }

namespace {

// Decodes one UTF-8 sequence of valid text; returns its length.
std::size_t decode(std::string_view s, std::size_t i, std::uint32_t& cp) {
  // The length comes from the lead byte alone, and each continuation byte adds its low six bits
  // without any validity check. For example, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9. A lead byte
  // with too few bytes after it yields U+FFFD and a length of one, so the caller always advances.
  const auto c = static_cast<unsigned char>(s[i]);
  auto cont = [&](std::size_t k) { return static_cast<std::uint32_t>(s[i + k]) & 0x3Fu; };
  if (c < 0x80) {
    cp = c;
    return 1;
  }
  if (c < 0xE0 && i + 1 < s.size()) {
    cp = ((c & 0x1Fu) << 6) | cont(1);
    return 2;
  }
  if (c < 0xF0 && i + 2 < s.size()) {
    cp = ((c & 0x0Fu) << 12) | (cont(1) << 6) | cont(2);
    return 3;
  }
  if (i + 3 < s.size()) {
    cp = ((c & 0x07u) << 18) | (cont(1) << 12) | (cont(2) << 6) | cont(3);
    return 4;
  }
  cp = 0xFFFD;
  return 1;
}

}  // namespace

std::string describe_string(std::string_view s) {
  std::string out = "string \"";
  // The prefix and the closing quote take nine bytes; escapes can still grow the string beyond
  // this reservation.
  out.reserve(s.size() + 10);
  std::size_t i = 0;
  while (i < s.size()) {
    std::uint32_t cp = 0;
    const std::size_t len = decode(s, i, cp);
    switch (cp) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case 0:
        out += "\\0";
        break;
      default:
        if (is_printable(cp)) {
          out.append(s.substr(i, len));
        } else {
          char buf[16];
          std::snprintf(buf, sizeof buf, "\\u{%x}", cp);
          out += buf;
        }
    }
    i += len;
  }
  out += '"';
  return out;
}

std::string describe(Value v) {
  switch (v.type()) {
    case Type::Null:
      return std::string(kNull);
    case Type::True:
      return "boolean `true`";
    case Type::False:
      return "boolean `false`";
    case Type::UInt:
      return describe_unsigned(v.u64());
    case Type::Int:
      return describe_signed(v.i64());
    case Type::Float:
      return describe_float(v.f64());
    case Type::String:
      return describe_string(v.str());
    case Type::Array:
      return std::string(kSequence);
    case Type::Object:
      return std::string(kMap);
  }
  return {};
}

std::string invalid_type(std::string_view unexpected, std::string_view expected) {
  return fill("invalid type: {}, expected {}", {unexpected, expected});
}
std::string invalid_value(std::string_view unexpected, std::string_view expected) {
  return fill("invalid value: {}, expected {}", {unexpected, expected});
}
std::string invalid_length(std::size_t n, std::string_view expected) {
  return fill("invalid length {}, expected {}", {std::to_string(n), expected});
}
std::string missing_field(std::string_view key) { return fill("missing field `{}`", {key}); }
std::string duplicate_field(std::string_view key) { return fill("duplicate field `{}`", {key}); }

std::string unknown_variant(std::string_view name, std::span<const std::string_view> names) {
  std::string out = "unknown variant `";
  out.append(name);
  out += "`, expected ";
  // Exactly two names read as "`a` or `b`". Any other count, including one or none, uses the "one
  // of" list form.
  if (names.size() == 2) {
    out += '`';
    out.append(names[0]);
    out += "` or `";
    out.append(names[1]);
    out += '`';
    return out;
  }
  out += "one of ";
  for (std::size_t k = 0; k < names.size(); ++k) {
    if (k) out += ", ";
    out += "`";
    out.append(names[k]);
    out += "`";
  }
  return out;
}

// Bytes from 0x20 up, other than quote and backslash, are not copied one at a time. `run` marks
// the start of the pending plain stretch, which is appended in one call when an escaped byte or
// the end is reached. Bytes from 0x80 up pass through untouched, so UTF-8 text keeps its bytes.
void append_string(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  std::size_t run = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(s.data() + run, i - run);
    run = i + 1;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default: {
        const char esc[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
        out.append(esc, sizeof esc);
      }
    }
  }
  out.append(s.data() + run, s.size() - run);
  out.push_back('"');
}

}  // namespace quorva::screener::json
