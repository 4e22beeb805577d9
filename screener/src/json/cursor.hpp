// The byte-level scanner under the JSON parser and the specification reader: whitespace,
// literals, strings and numbers, each failure with the byte it points at.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "quorva/screener/json.hpp"

namespace quorva::screener::json {

namespace msg {
inline constexpr const char* kExpectedValue = "expected value";
inline constexpr const char* kExpectedIdent = "expected ident";
inline constexpr const char* kEofValue = "EOF while parsing a value";
inline constexpr const char* kEofList = "EOF while parsing a list";
inline constexpr const char* kEofObject = "EOF while parsing an object";
inline constexpr const char* kEofString = "EOF while parsing a string";
inline constexpr const char* kListCommaOrEnd = "expected `,` or `]`";
inline constexpr const char* kObjectCommaOrEnd = "expected `,` or `}`";
inline constexpr const char* kColon = "expected `:`";
inline constexpr const char* kKeyString = "key must be a string";
inline constexpr const char* kTrailingComma = "trailing comma";
inline constexpr const char* kTrailing = "trailing characters";
inline constexpr const char* kInvalidNumber = "invalid number";
inline constexpr const char* kOutOfRange = "number out of range";
inline constexpr const char* kInvalidEscape = "invalid escape";
inline constexpr const char* kControl =
    "control character (\\u0000-\\u001F) found while parsing a string";
inline constexpr const char* kHexEnd = "unexpected end of hex escape";
inline constexpr const char* kLoneSurrogate = "lone leading surrogate in hex escape";
inline constexpr const char* kRecursion = "recursion limit exceeded";
inline constexpr const char* kTooLarge = "text too large";
}  // namespace msg

inline constexpr int kMaxDepth = 128;

// A number read: `u` for UInt, `i` for Int (always negative), `d` for Float.
struct Number {
  Type type;
  union {
    std::uint64_t u;
    std::int64_t i;
    double d;
  };
};

class Cursor {
 public:
  explicit Cursor(std::string_view text, std::size_t pos = 0)
      : b_(text.data()), n_(text.size()), p_(pos) {}

  std::size_t pos() const { return p_; }
  void set_pos(std::size_t p) { p_ = p; }
  std::size_t size() const { return n_; }
  const char* data() const { return b_; }

  // The next non-whitespace byte (not consumed), or -1 at the end.
  int skip_ws() {
    while (p_ < n_) {
      const char c = b_[p_];
      if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
        ++p_;
      } else {
        return static_cast<unsigned char>(c);
      }
    }
    return -1;
  }
  int peek() const { return p_ < n_ ? static_cast<unsigned char>(b_[p_]) : -1; }
  void eat() { ++p_; }

  // The last consumed byte, and the next byte (or the last byte at the end).
  std::int64_t here() const { return static_cast<std::int64_t>(p_) - 1; }
  std::int64_t ahead() const {
    if (n_ == 0) return -1;
    return static_cast<std::int64_t>(p_ < n_ ? p_ : n_ - 1);
  }

  [[nodiscard]] bool fail(const char* m, std::int64_t at) {
    err_ = {m, at};
    return false;
  }
  const SyntaxError& error() const { return err_; }

  // The rest of a literal after its first byte ("ull", "rue", "alse").
  [[nodiscard]] bool ident(const char* rest);

  // A string after its opening quote. Without escapes `out` views the text; otherwise the
  // decoded bytes go to `arena` (room for the string's source length), which advances.
  [[nodiscard]] bool string(char*& arena, std::string_view& out);
  // A string skipped after a syntax check only (escape letters, control bytes, hex digits).
  [[nodiscard]] bool skip_string();

  // A number starting at the next byte ('-' or a digit).
  [[nodiscard]] bool number(Number& out);
  // A number skipped after a syntax check only (no range check).
  [[nodiscard]] bool skip_number();

 private:
  [[nodiscard]] bool scan_number(bool skip, Number* out);
  [[nodiscard]] bool hex4(std::uint32_t& v);
  [[nodiscard]] bool unicode_escape(char*& w);

  const char* b_;
  std::size_t n_;
  std::size_t p_;
  SyntaxError err_{nullptr, 0};
};

}  // namespace quorva::screener::json
