/*
 * Text helpers: fill substitutes arguments into "{}" placeholders, and plain_number and
 * append_json_number format doubles from the shortest round-trip digits that shortest_digits
 * extracts. Both formatters handle NaN, infinity, sign and zero first, then choose a layout from
 * the digit count n and the decimal exponent k; json_number wraps append_json_number in a fresh
 * string.
 */
#include "quorva/indicators/text.hpp"

#include <charconv>
#include <cmath>

namespace quorva {

std::string fill(std::string_view tmpl, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(tmpl.size() + 32);
  auto it = args.begin();
  std::size_t i = 0;
  while (i < tmpl.size()) {
    // Each "{}" takes the next argument; once the arguments run out, further "{}" are copied
    // literally, and surplus arguments are ignored.
    if (i + 1 < tmpl.size() && tmpl[i] == '{' && tmpl[i + 1] == '}' && it != args.end()) {
      out.append(*it++);
      i += 2;
    } else {
      out.push_back(tmpl[i++]);
    }
  }
  return out;
}

namespace {

// The shortest round-trip digits of a finite, non-zero |x| and the exponent k for which
// |x| = 0.d1d2...dn x 10^k.
struct Digits {
  char d[32];
  int n = 0;
  int k = 0;
};

Digits shortest_digits(double x) {
  char buf[64];
  // to_chars in scientific form with no precision gives the shortest digits that round-trip, for
  // example 1234.5 gives "1.2345e+03".
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific);
  Digits out;
  const char* p = buf;
  // Digits before the 'e' are collected, skipping the decimal point.
  for (; p < res.ptr && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') out.d[out.n++] = *p;
  }
  int e = 0;
  if (p < res.ptr) {
    const char* q = p + 1;
    // from_chars does not accept a leading '+', so it is skipped here; a '-' and leading zeros
    // parse as usual.
    if (q < res.ptr && *q == '+') ++q;
    std::from_chars(q, res.ptr, e);
  }
  while (out.n > 1 && out.d[out.n - 1] == '0') --out.n;
  // For "1.2345e+03": d = 12345, n = 5, e = 3, so k = 4 and 0.12345 x 10^4 = 1234.5.
  out.k = e + 1;
  return out;
}

}  // namespace

std::string plain_number(double x) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
  std::string out;
  // signbit keeps the sign of -0.0, which therefore prints as "-0".
  if (std::signbit(x)) out.push_back('-');
  if (x == 0.0) {
    out.push_back('0');
    return out;
  }
  Digits g = shortest_digits(x);
  if (g.k <= 0) {
    out.append("0.");
    out.append(static_cast<std::size_t>(-g.k), '0');
    out.append(g.d, static_cast<std::size_t>(g.n));
  } else if (g.k >= g.n) {
    out.append(g.d, static_cast<std::size_t>(g.n));
    out.append(static_cast<std::size_t>(g.k - g.n), '0');
  } else {
    out.append(g.d, static_cast<std::size_t>(g.k));
    out.push_back('.');
    out.append(g.d + g.k, static_cast<std::size_t>(g.n - g.k));
  }
  return out;
}

void append_json_number(std::string& out, double x) {
  if (!std::isfinite(x)) {
    out.append("null");
    return;
  }
  if (std::signbit(x)) out.push_back('-');
  if (x == 0.0) {
    out.append("0.0");
    return;
  }
  Digits g = shortest_digits(x);
  const int n = g.n, k = g.k;
  // Whole numbers with at most 16 digits end in ".0", so 1.5e3 gives "1500.0"; a larger k falls
  // through to exponent form, so 1e20 gives "1e+20".
  if (n <= k && k <= 16) {
    out.append(g.d, static_cast<std::size_t>(n));
    out.append(static_cast<std::size_t>(k - n), '0');
    out.append(".0");
  } else if (0 < k && k < n) {
    out.append(g.d, static_cast<std::size_t>(k));
    out.push_back('.');
    out.append(g.d + k, static_cast<std::size_t>(n - k));
  } else if (-5 < k && k <= 0) {
    out.append("0.");
    out.append(static_cast<std::size_t>(-k), '0');
    out.append(g.d, static_cast<std::size_t>(n));
  } else {
    out.push_back(g.d[0]);
    if (n > 1) {
      out.push_back('.');
      out.append(g.d + 1, static_cast<std::size_t>(n - 1));
    }
    out.push_back('e');
    // The exponent is printed without padding, so 1e-6 gives "1e-6".
    const int e = k - 1;
    out.push_back(e < 0 ? '-' : '+');
    char eb[8];
    auto r = std::to_chars(eb, eb + sizeof eb, e < 0 ? -e : e);
    out.append(eb, r.ptr);
  }
}

std::string json_number(double x) {
  std::string out;
  append_json_number(out, x);
  return out;
}

}  // namespace quorva
