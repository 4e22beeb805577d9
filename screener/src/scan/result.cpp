// The result JSON: compact, keys in a fixed order, the optional keys only when present.
#include <cstdio>

#include "quorva/indicators/text.hpp"
#include "quorva/screener/engine.hpp"

namespace quorva::screener {

namespace {

void append_string(std::string& out, const std::string& s) {
  out.push_back('"');
  for (const char ch : s) {
    switch (ch) {
      case '"':
        out.append("\\\"");
        break;
      case '\\':
        out.append("\\\\");
        break;
      case '\n':
        out.append("\\n");
        break;
      case '\r':
        out.append("\\r");
        break;
      case '\t':
        out.append("\\t");
        break;
      case '\b':
        out.append("\\b");
        break;
      case '\f':
        out.append("\\f");
        break;
      default:
        if (static_cast<unsigned char>(ch) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x",
                        static_cast<unsigned>(static_cast<unsigned char>(ch)));
          out.append(buf);
        } else {
          out.push_back(ch);
        }
    }
  }
  out.push_back('"');
}

// Starts with a comma because it is only called after the "scanned" key has been written.
void append_strings(std::string& out, const char* key, const std::vector<std::string>& list) {
  out.append(",\"").append(key).append("\":[");
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0) out.push_back(',');
    append_string(out, list[i]);
  }
  out.push_back(']');
}

}  // namespace

// Keys come in a fixed order: matches, scanned, then missing, stale and timeframe. The last three
// are written only when non-empty or set. Match values keep their vector order, and no key is
// deduplicated.
std::string write_result(const ScanResult& result) {
  std::string out = "{\"matches\":[";
  for (std::size_t i = 0; i < result.matches.size(); ++i) {
    const ScanMatch& m = result.matches[i];
    if (i > 0) out.push_back(',');
    out.append("{\"symbol\":");
    append_string(out, m.symbol);
    // The values object is written even when it is empty, so each match always has "symbol",
    // "matched" and "values".
    out.append(m.matched ? ",\"matched\":true,\"values\":{" : ",\"matched\":false,\"values\":{");
    for (std::size_t j = 0; j < m.values.size(); ++j) {
      if (j > 0) out.push_back(',');
      append_string(out, m.values[j].first);
      out.push_back(':');
      append_json_number(out, m.values[j].second);
    }
    out.push_back('}');
    // "score" is written only when the match has one.
    if (m.score) {
      out.append(",\"score\":");
      append_json_number(out, *m.score);
    }
    out.push_back('}');
  }
  out.append("],\"scanned\":").append(std::to_string(result.scanned));
  if (!result.missing.empty()) append_strings(out, "missing", result.missing);
  if (!result.stale.empty()) append_strings(out, "stale", result.stale);
  if (result.timeframe) {
    out.append(",\"timeframe\":");
    append_string(out, *result.timeframe);
  }
  out.push_back('}');
  return out;
}

}  // namespace quorva::screener
