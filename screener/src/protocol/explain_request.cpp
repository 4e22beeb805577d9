// The request of an explanation: which symbols, and the range of an optional per-bar trace.
#include <optional>

#include "feeds/convert.hpp"
#include "quorva/indicators/text.hpp"
#include "quorva/screener/engine.hpp"
#include "quorva/screener/json.hpp"
#include "quorva/screener/protocol.hpp"

namespace quorva::screener {

namespace {

// An integer time bound; nothing for anything else (a fraction, a string, out of range).
[[nodiscard]] std::optional<std::int64_t> read_time(json::Value v) {
  // A signed integer is taken as it is; an unsigned one only while it fits in int64_t, so a value
  // above INT64_MAX gives nothing instead of wrapping to a negative time.
  if (v.type() == json::Type::Int) return v.i64();
  if (v.type() == json::Type::UInt && v.u64() <= static_cast<std::uint64_t>(INT64_MAX)) {
    return static_cast<std::int64_t>(v.u64());
  }
  return std::nullopt;
}

}  // namespace

// Syntax errors come back as parse errors positioned in the text, and every shape error as a bad
// spec. "symbols" takes one string or an array of strings, so "AAA" and ["AAA"] give the same
// list, and [] gives an empty one.
Result<ExplainRequest, ScreenerError> read_explain_request(std::string_view text) {
  json::Document doc;
  if (auto parsed = json::Document::parse(text, doc); !parsed) {
    const json::SyntaxError& e = parsed.error();
    return Err{ScreenerError::parse(json::positioned(e.message, text, e.at))};
  }
  const json::Value root = doc.root();
  if (!root.is_object()) return Err{ScreenerError::bad_spec("an explain request is an object")};
  ExplainRequest req;
  const auto symbols = root.find("symbols");
  if (!symbols) return Err{ScreenerError::bad_spec("missing \"symbols\"")};
  if (symbols->is_string()) {
    req.symbols.emplace_back(symbols->str());
  } else if (symbols->is_array()) {
    for (json::Value s : *symbols) {
      if (!s.is_string()) {
        return Err{ScreenerError::bad_spec("\"symbols\" must be a list of symbol strings")};
      }
      req.symbols.emplace_back(s.str());
    }
  } else {
    return Err{ScreenerError::bad_spec("\"symbols\" must be a list of symbol strings")};
  }
  // A null member counts as absent. "trace" is read before the bounds, which set it to true
  // afterwards, so {"trace": false, "last": 5} still asks for a trace.
  if (const auto t = root.find("trace"); t && !t->is_null()) {
    if (!t->is_bool()) return Err{ScreenerError::bad_spec("\"trace\" must be true or false")};
    req.trace = t->boolean();
  }
  for (const char* bound : {"from", "to"}) {
    const auto v = root.find(bound);
    if (!v || v->is_null()) continue;
    const auto t = read_time(*v);
    if (!t) return Err{ScreenerError::bad_spec(fill("\"{}\" must be an integer time", {bound}))};
    (bound[0] == 'f' ? req.from : req.to) = *t;
    req.trace = true;
  }
  if (const auto v = root.find("last"); v && !v->is_null()) {
    // Only a value of the unsigned integer type passes, and never 0; a fraction or a string is
    // refused.
    if (v->type() != json::Type::UInt || v->u64() == 0) {
      return Err{ScreenerError::bad_spec("\"last\" must be a number of bars above 0")};
    }
    req.last = v->u64();
    req.trace = true;
  }
  return req;
}

std::string run_explain(const ScreenerEngine& engine, std::string_view request_json,
                        const std::string_view* data_json) {
  // Without data, the engine explains its live states and refuses a trace there, so "from", "to"
  // or "last" only succeed when data comes with the request.
  auto req = read_explain_request(request_json);
  if (!req) return error_response(req.error());
  // Every failure below returns an error response string; only a successful explanation is
  // returned as it is.
  Result<std::string, ScreenerError> out = std::string();
  if (!data_json) {
    out = engine.explain(req.value());
  } else {
    json::Document doc;
    if (auto parsed = json::Document::parse(*data_json, doc); !parsed) {
      const json::SyntaxError& e = parsed.error();
      return error_response(
          ScreenerError::parse(json::positioned(e.message, *data_json, e.at)));
    }
    ScanData data;
    if (auto st = feeds::read_scan_data(doc.root(), data); !st) {
      return error_response(ScreenerError::parse(std::move(st.error())));
    }
    out = engine.explain(req.value(), std::move(data));
  }
  if (!out) return error_response(out.error());
  return std::move(out).value();
}

}  // namespace quorva::screener
