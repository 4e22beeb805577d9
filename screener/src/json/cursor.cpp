/*
 * Reads the lexical parts of JSON text from the byte buffer b_ of length n_, advancing the shared
 * position p_ as it goes: literal words, strings, numbers and the hex digits of escapes. Strings
 * without escapes come back as views into the buffer, while escaped ones are decoded into a
 * caller's arena; the skipping variants check syntax without producing a value. Numbers take a
 * fast path for common shapes and fall back to scan_number, which also words every number error.
 * Each failure goes through fail with a position taken from here() or ahead().
 */
#include "json/cursor.hpp"

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace quorva::screener::json {

namespace {

// Bytes that end the plain run of a string: the quote, the backslash and the control bytes.
struct StopTable {
  // True for the bytes 0x00 to 0x1F, the quote and the backslash; every other entry stays false
  // from the value-initialised array.
  bool stop[256];
  constexpr StopTable() : stop() {
    for (int c = 0; c < 0x20; ++c) stop[c] = true;
    stop[static_cast<unsigned char>('"')] = true;
    stop[static_cast<unsigned char>('\\')] = true;
  }
};
constexpr StopTable kStop;

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The powers of ten that a double holds exactly.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Returns -1 for any byte that is not a hex digit in either case.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Writes one to four bytes according to the code point's range; U+00E9, for example, becomes 0xC3
// 0xA9.
void put_utf8(char*& w, std::uint32_t cp) {
  if (cp < 0x80) {
    *w++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *w++ = static_cast<char>(0xC0 | (cp >> 6));
    *w++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *w++ = static_cast<char>(0xE0 | (cp >> 12));
    *w++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *w++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *w++ = static_cast<char>(0xF0 | (cp >> 18));
    *w++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *w++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *w++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Whether an out-of-range decimal literal is too large (rather than too small): the decimal
// exponent of its first significant digit decides, as overflow and underflow lie hundreds of
// orders of magnitude apart.
bool overflows(const char* s, const char* e) {
  // The sign plays no part in the magnitude, so it is stepped over.
  if (s < e && *s == '-') ++s;
  long lead = 0;   // digits before the point, leading zeros excluded
  long zeros = 0;  // zeros after the point before the first significant digit
  bool seen = false, point = false;
  const char* q = s;
  for (; q < e && *q != 'e' && *q != 'E'; ++q) {
    if (*q == '.') {
      point = true;
      continue;
    }
    if (!point) {
      if (*q != '0' || seen) {
        seen = true;
        ++lead;
      }
    } else if (!seen) {
      if (*q == '0') {
        ++zeros;
      } else {
        seen = true;
      }
    }
  }
  // A literal whose digits are all zero has no significant digit and counts as too small.
  if (!seen) return false;
  long exp = 0;
  if (q < e) {
    ++q;
    bool neg = false;
    if (q < e && (*q == '+' || *q == '-')) neg = *q++ == '-';
    for (; q < e; ++q) {
      // Digits past the cap stop accumulating, which keeps exp inside a long while still far
      // beyond any double's range.
      if (exp < 100000000) exp = exp * 10 + (*q - '0');
    }
    if (neg) exp = -exp;
  }
  // The first significant digit sits lead - 1 or -(zeros + 1) places from the point before the
  // exponent; 12e400 gives 2 + 400 = 402, too large, while 0.001e-400 gives -2 - 400 = -402, too
  // small.
  const long magnitude = (lead > 0 ? lead : -zeros) + exp;
  return magnitude > 0;
}

}  // namespace

// Matches each byte of rest in turn; p_ moves before the compare, so a mismatch is reported just
// past the wrong byte, and running out of input gives the end-of-value message.
bool Cursor::ident(const char* rest) {
  for (; *rest; ++rest) {
    if (p_ >= n_) return fail(msg::kEofValue, here());
    if (b_[p_++] != *rest) return fail(msg::kExpectedIdent, here());
  }
  return true;
}

bool Cursor::hex4(std::uint32_t& v) {
  // With fewer than four bytes left, p_ jumps to the end so that the message points there.
  if (n_ - p_ < 4) {
    p_ = n_;
    return fail(msg::kEofString, here());
  }
  v = 0;
  bool ok = true;
  // All four bytes are consumed even when one is bad; that byte counts as 0 and the escape fails
  // after the loop.
  for (int k = 0; k < 4; ++k) {
    const int h = hex_value(b_[p_ + static_cast<std::size_t>(k)]);
    if (h < 0) ok = false;
    v = (v << 4) | static_cast<std::uint32_t>(h < 0 ? 0 : h);
  }
  p_ += 4;
  if (!ok) return fail(msg::kInvalidEscape, here());
  return true;
}

bool Cursor::unicode_escape(char*& w) {
  std::uint32_t n = 0;
  if (!hex4(n)) return false;
  // A low surrogate is accepted only straight after a high one.
  if (n >= 0xDC00 && n <= 0xDFFF) return fail(msg::kLoneSurrogate, here());
  if (n < 0xD800 || n > 0xDBFF) {
    put_utf8(w, n);
    return true;
  }
  // A high surrogate must be followed at once by a backslash-u escape holding a low surrogate.
  if (p_ >= n_) return fail(msg::kEofString, here());
  if (b_[p_++] != '\\') return fail(msg::kHexEnd, here());
  if (p_ >= n_) return fail(msg::kEofString, here());
  if (b_[p_++] != 'u') return fail(msg::kHexEnd, here());
  std::uint32_t n2 = 0;
  if (!hex4(n2)) return false;
  if (n2 < 0xDC00 || n2 > 0xDFFF) return fail(msg::kLoneSurrogate, here());
  put_utf8(w, (((n - 0xD800) << 10) | (n2 - 0xDC00)) + 0x10000);
  return true;
}

bool Cursor::string(char*& arena, std::string_view& out) {
  // Expects p_ just after the opening quote.
  const std::size_t start = p_;
  while (p_ < n_ && !kStop.stop[static_cast<unsigned char>(b_[p_])]) ++p_;
  if (p_ >= n_) return fail(msg::kEofString, here());
  // No escape or control byte comes before the closing quote, so the result borrows the input
  // bytes and the arena is left untouched.
  if (b_[p_] == '"') {
    out = std::string_view(b_ + start, p_ - start);
    ++p_;
    return true;
  }
  // Decoding only ever shortens the text, so the arena needs at most as many bytes as the raw
  // string; the plain prefix already scanned is copied first.
  char* w = arena;
  std::memcpy(w, b_ + start, p_ - start);
  w += p_ - start;
  for (;;) {
    const std::size_t run = p_;
    while (p_ < n_ && !kStop.stop[static_cast<unsigned char>(b_[p_])]) ++p_;
    std::memcpy(w, b_ + run, p_ - run);
    w += p_ - run;
    if (p_ >= n_) return fail(msg::kEofString, here());
    const char c = b_[p_++];
    if (c == '"') {
      out = std::string_view(arena, static_cast<std::size_t>(w - arena));
      // The arena moves past the decoded bytes so that later strings do not overwrite this view.
      arena = w;
      return true;
    }
    // Here p_ is already past the control byte, unlike in skip_string.
    if (c != '\\') return fail(msg::kControl, here());
    if (p_ >= n_) return fail(msg::kEofString, here());
    switch (b_[p_++]) {
      case '"':
        *w++ = '"';
        break;
      case '\\':
        *w++ = '\\';
        break;
      case '/':
        *w++ = '/';
        break;
      case 'b':
        *w++ = '\b';
        break;
      case 'f':
        *w++ = '\f';
        break;
      case 'n':
        *w++ = '\n';
        break;
      case 'r':
        *w++ = '\r';
        break;
      case 't':
        *w++ = '\t';
        break;
      case 'u':
        if (!unicode_escape(w)) return false;
        break;
      default:
        return fail(msg::kInvalidEscape, here());
    }
  }
}

// Checks a string's syntax and escapes without decoding or storing it.
bool Cursor::skip_string() {
  for (;;) {
    while (p_ < n_ && !kStop.stop[static_cast<unsigned char>(b_[p_])]) ++p_;
    if (p_ >= n_) return fail(msg::kEofString, here());
    const char c = b_[p_];
    if (c == '"') {
      ++p_;
      return true;
    }
    // A control byte is reported at the byte before it, as the skipping scan never takes it.
    if (c != '\\') return fail(msg::kControl, here());
    ++p_;
    if (p_ >= n_) return fail(msg::kEofString, here());
    switch (b_[p_++]) {
      case '"':
      case '\\':
      case '/':
      case 'b':
      case 'f':
      case 'n':
      case 'r':
      case 't':
        break;
      case 'u': {
        std::uint32_t v = 0;
        if (!hex4(v)) return false;
        break;
      }
      default:
        return fail(msg::kInvalidEscape, here());
    }
  }
}

// The common numbers, read with the position in a register: at most 19 digits in all (so the
// significand cannot overflow), an exponent of at most 4 digits, and a value that one correctly
// rounded operation gives (an exact significand and an exact power of ten). Anything else, and
// every malformed number, is read again from its first byte by the complete reader below, which
// gives the same double for every number both accept (both round to nearest) and words the
// failures.
bool Cursor::number(Number& out) {
  const char* const s = b_ + p_;
  const char* const e = b_ + n_;
  const char* q = s;
  const bool neg = *q == '-';
  q += neg;
  const char* const d0 = q;
  std::uint64_t w = 0;
  if (q < e && *q >= '1' && *q <= '9') {
    do {
      w = w * 10 + static_cast<std::uint64_t>(*q - '0');
      ++q;
    } while (q < e && is_digit(*q));
  } else if (q < e && *q == '0') {
    ++q;
    // A zero followed by another digit is malformed; the full reader, starting again from the same
    // first byte, words that error.
    if (q < e && is_digit(*q)) return scan_number(false, &out);
  } else {
    return scan_number(false, &out);
  }
  // digits counts integer and fraction digits together, since both feed w.
  long digits = q - d0;
  long exp10 = 0;
  bool fractional = false;
  if (q < e && *q == '.') {
    ++q;
    const char* const f0 = q;
    while (q < e && is_digit(*q)) {
      w = w * 10 + static_cast<std::uint64_t>(*q - '0');
      ++q;
    }
    if (q == f0) return scan_number(false, &out);
    // Each fraction digit moves the point one place, so 1.25 gives w = 125 and exp10 = -2, and
    // later 125 / 100 = 1.25.
    exp10 = -(q - f0);
    digits += q - f0;
    fractional = true;
  }
  if (q < e && (*q == 'e' || *q == 'E')) {
    ++q;
    bool eneg = false;
    if (q < e && (*q == '+' || *q == '-')) eneg = *q++ == '-';
    const char* const x0 = q;
    long x = 0;
    while (q < e && is_digit(*q)) {
      if (q - x0 < 5) x = x * 10 + (*q - '0');  // longer exponents go to the general reader
      ++q;
    }
    if (q == x0 || q - x0 > 4) return scan_number(false, &out);
    exp10 += eneg ? -x : x;
    // An exponent makes the result a double even without a point, so 3e5 reads as 300000.0.
    fractional = true;
  }
  // Up to nineteen digits stay below 2^64, so w cannot have wrapped.
  if (digits > 19) return scan_number(false, &out);
  if (!fractional) {
    if (!neg) {
      out.type = Type::UInt;
      out.u = w;
    } else if (w == 0) {
      // The literal -0 keeps its sign by becoming the double -0.0.
      out.type = Type::Float;
      out.d = -0.0;
    } else if (w <= (std::uint64_t{1} << 63)) {
      // Negatives reach down to -2^63: the unsigned negation wraps to the two's-complement value,
      // so w = 2^63 gives the smallest int64; larger magnitudes go to the full reader.
      out.type = Type::Int;
      out.i = static_cast<std::int64_t>(0 - w);
    } else {
      return scan_number(false, &out);
    }
    p_ = static_cast<std::size_t>(q - b_);
    return true;
  }
  // Beyond 2^53 the significand may not convert exactly, and beyond 22 the power of ten is not
  // exact, so a single rounding would no longer be enough.
  if (w > (std::uint64_t{1} << 53) || exp10 < -22 || exp10 > 22) return scan_number(false, &out);
  double d = static_cast<double>(w);
  d = exp10 < 0 ? d / kPow10[-exp10] : d * kPow10[exp10];
  out.type = Type::Float;
  out.d = neg ? -d : d;
  p_ = static_cast<std::size_t>(q - b_);
  return true;
}
// Skipping always takes the full reader, which in that mode only validates and stores nothing.
bool Cursor::skip_number() { return scan_number(true, nullptr); }

bool Cursor::scan_number(bool skip, Number* out) {
  // The start is kept so that from_chars can reread the whole literal.
  const std::size_t start = p_;
  bool neg = false;
  if (b_[p_] == '-') {
    neg = true;
    ++p_;
  }
  // A lone minus at the end of input is an invalid number when skipping and a missing value
  // otherwise.
  if (p_ >= n_) return fail(skip ? msg::kInvalidNumber : msg::kEofValue, here());
  const char c = b_[p_++];
  std::uint64_t sig = 0;
  bool overflow = false;
  if (c == '0') {
    // A zero followed by a digit is rejected, reported ahead of the current position.
    if (p_ < n_ && is_digit(b_[p_])) return fail(msg::kInvalidNumber, ahead());
  } else if (c >= '1' && c <= '9') {
    sig = static_cast<std::uint64_t>(c - '0');
    constexpr std::uint64_t kMax = ~std::uint64_t{0};
    while (p_ < n_ && is_digit(b_[p_])) {
      const auto d = static_cast<std::uint64_t>(b_[p_] - '0');
      if (!overflow) {
        // Once the next digit would pass 2^64 - 1, the significand freezes and the flag sends the
        // literal on as a double, so 18446744073709551616 reads as a float.
        if (sig > kMax / 10 || (sig == kMax / 10 && d > kMax % 10)) {
          overflow = true;
        } else {
          sig = sig * 10 + d;
        }
      }
      ++p_;
    }
  } else {
    return fail(msg::kInvalidNumber, here());
  }
  bool fractional = false;
  // The digits after the point extend the significand while it stays exact; the decimal
  // exponent records where the point falls.
  std::uint64_t full = sig;
  bool full_exact = !overflow;
  long exp10 = 0;
  if (p_ < n_ && b_[p_] == '.') {
    ++p_;
    const std::size_t d0 = p_;
    while (p_ < n_ && is_digit(b_[p_])) {
      if (full_exact) {
        // Digits stop extending the exact significand once it could pass 2^53; the rest are still
        // consumed and left to from_chars.
        if (full > (std::uint64_t{1} << 53) / 10) {
          full_exact = false;
        } else {
          full = full * 10 + static_cast<std::uint64_t>(b_[p_] - '0');
          --exp10;
        }
      }
      ++p_;
    }
    if (p_ == d0) {
      // A point with no digits is invalid, except that reading a value whose text simply ends
      // there reports end of value instead.
      if (p_ < n_ || skip) return fail(msg::kInvalidNumber, ahead());
      return fail(msg::kEofValue, ahead());
    }
    fractional = true;
  }
  if (p_ < n_ && (b_[p_] == 'e' || b_[p_] == 'E')) {
    ++p_;
    bool eneg = false;
    if (p_ < n_ && (b_[p_] == '+' || b_[p_] == '-')) eneg = b_[p_++] == '-';
    if (p_ >= n_) return fail(skip ? msg::kInvalidNumber : msg::kEofValue, here());
    // A non-digit after the exponent mark is consumed so that the error points just past it.
    if (!is_digit(b_[p_])) {
      ++p_;
      return fail(msg::kInvalidNumber, here());
    }
    long e = 0;
    while (p_ < n_ && is_digit(b_[p_])) {
      // Capped so that a huge exponent cannot overflow; beyond the cap it can only fail the range
      // test against 22, and from_chars rereads the text.
      if (e < 100000) e = e * 10 + (b_[p_] - '0');
      ++p_;
    }
    exp10 += eneg ? -e : e;
    fractional = true;
  }
  if (skip) return true;
  // Plain integers mirror the fast path: UInt when non-negative, Int down to -2^63, and -0 as the
  // double -0.0.
  if (!fractional && !overflow) {
    if (!neg) {
      out->type = Type::UInt;
      out->u = sig;
      return true;
    }
    if (sig != 0 && sig <= (std::uint64_t{1} << 63)) {
      out->type = Type::Int;
      out->i = static_cast<std::int64_t>(0 - sig);
      return true;
    }
    if (sig == 0) {
      out->type = Type::Float;
      out->d = -0.0;
      return true;
    }
  }
  // Exact significand and a power of ten that is itself exact: one correctly rounded
  // operation gives the nearest double.
  if (full_exact && full <= (std::uint64_t{1} << 53) && exp10 >= -22 && exp10 <= 22) {
    double d = static_cast<double>(full);
    d = exp10 < 0 ? d / kPow10[-exp10] : d * kPow10[exp10];
    out->type = Type::Float;
    out->d = neg ? -d : d;
    return true;
  }
  double d = 0.0;
  // Everything else rereads the whole literal from its start, so the capped exponent and frozen
  // digits play no part here.
  const auto r = std::from_chars(b_ + start, b_ + p_, d);
  if (r.ec == std::errc::result_out_of_range) {
    // Out of range: a too-large value is an error, while a too-small one becomes zero carrying the
    // literal's sign.
    if (overflows(b_ + start, b_ + p_)) return fail(msg::kOutOfRange, here());
    d = neg ? -0.0 : 0.0;
  } else if (!std::isfinite(d)) {
    return fail(msg::kOutOfRange, here());
  }
  out->type = Type::Float;
  out->d = d;
  return true;
}

}  // namespace quorva::screener::json
