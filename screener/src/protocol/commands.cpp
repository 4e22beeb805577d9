// Command processing: parse the text, find "cmd", read the command's keys in their fixed order,
// convert the records, and hand them to the engine. The first failure ends the command.
#include <optional>

#include "feeds/convert.hpp"
#include "protocol/scan_read.hpp"
#include "quorva/indicators/text.hpp"
#include "quorva/screener/json.hpp"
#include "quorva/screener/protocol.hpp"
#include "quorva/screener/spec_reader.hpp"
#include "quorva/screener/version.hpp"
#include "workers.hpp"

namespace quorva::screener {

namespace {

using json::Value;

constexpr std::string_view kOk = "{\"ok\":true}";

std::string missing(std::string_view key) { return fill("missing \"{}\"", {key}); }

class Command {
 public:
  Command(ScreenerEngine& engine, Value root) : engine_(engine), root_(root) {}

  Result<std::string, ScreenerError> run(std::string_view name) {
    if (name == "feed") return feed();
    if (name == "feed_batch") return feed_batch();
    if (name == "scan") return scan();
    if (name == "evaluate") return write_result(engine_.evaluate());
    if (name == "set_spec") return set_spec();
    if (name == "reset") {
      engine_.reset();
      return std::string(kOk);
    }
    if (name == "version") {
      std::string out = "{\"version\":";
      json::append_string(out, kVersion);
      out += '}';
      return out;
    }
    return Err{ScreenerError::bad_spec(fill("unknown cmd: {}", {name}))};
  }

 private:
  Result<Value, ScreenerError> required(std::string_view key) const {
    auto v = root_.find(key);
    if (!v) return Err{ScreenerError::bad_spec(missing(key))};
    return *v;
  }

  Result<std::string, ScreenerError> symbol() const {
    auto v = root_.find("symbol");
    if (!v || !v->is_string()) return Err{ScreenerError::bad_spec("missing string \"symbol\"")};
    return std::string(v->str());
  }

  // Reads, converts and validates the optional "feeds" of a live step.
  Result<StepFeeds, ScreenerError> step_feeds(const std::string& sym) const {
    StepFeeds out;
    if (auto v = root_.find("feeds")) {
      if (auto st = feeds::read_step_feeds(*v, out); !st) {
        return Err{ScreenerError::parse(std::move(st.error()))};
      }
    }
    if (auto st = engine_.validate_feeds(sym, out); !st) return Err{std::move(st.error())};
    return out;
  }

  Result<std::string, ScreenerError> feed() {
    auto sym = symbol();
    if (!sym) return Err{std::move(sym.error())};
    auto cv = required("candle");
    if (!cv) return Err{std::move(cv.error())};
    Candle candle;
    if (auto st = feeds::read_candle(*cv, candle); !st) {
      return Err{ScreenerError::parse(std::move(st.error()))};
    }
    auto sf = step_feeds(*sym);
    if (!sf) return Err{std::move(sf.error())};
    auto st = engine_.feed(*sym, candle, *sf);
    if (!st) return Err{std::move(st.error())};
    return std::string(kOk);
  }

  Result<std::string, ScreenerError> feed_batch() {
    auto sym = symbol();
    if (!sym) return Err{std::move(sym.error())};
    auto cv = required("candles");
    if (!cv) return Err{std::move(cv.error())};
    std::vector<Candle> candles;
    if (auto st = feeds::read_candles(*cv, candles); !st) {
      return Err{ScreenerError::parse(std::move(st.error()))};
    }
    auto sf = step_feeds(*sym);
    if (!sf) return Err{std::move(sf.error())};
    // Every check that could fail a step fails the first one (the feeds and the symbol are the
    // same for each), except the time check, which runs over the whole batch first: a failed
    // batch changes nothing.
    if (auto st = engine_.check_times(*sym, candles); !st) return Err{std::move(st.error())};
    for (const Candle& c : candles) {
      auto st = engine_.feed(*sym, c, *sf);
      if (!st) return Err{std::move(st.error())};
    }
    return std::string(kOk);
  }

  Result<std::string, ScreenerError> scan() {
    auto dv = required("data");
    if (!dv) return Err{std::move(dv.error())};
    ScanData data;
    if (auto st = feeds::read_scan_data(*dv, data); !st) {
      return Err{ScreenerError::parse(std::move(st.error()))};
    }
    auto result = engine_.scan(std::move(data));
    if (!result) return Err{std::move(result.error())};
    return write_result(result.value());
  }

  Result<std::string, ScreenerError> set_spec() {
    auto sv = required("spec");
    if (!sv) return Err{std::move(sv.error())};
    auto spec = read_spec_value(*sv);
    if (!spec) return Err{ScreenerError::parse(std::move(spec.error()))};
    if (auto st = validate(spec.value()); !st) {
      return Err{ScreenerError::bad_spec(std::move(st.error()))};
    }
    engine_.set_spec(std::move(spec).value());
    return std::string(kOk);
  }

  ScreenerEngine& engine_;
  Value root_;
};

}  // namespace

std::string error_response(const ScreenerError& error) {
  std::string out = "{\"error\":";
  json::append_string(out, error.display());
  out += ",\"ok\":false}";
  return out;
}

std::string run_command(ScreenerEngine& engine, std::string_view cmd_json) {
  // A scan reads its data member by member (a large one on the worker threads) when every part
  // of it reads cleanly; otherwise, and for every other command, the text is read whole below.
  if (auto data = read_scan_in_parallel(cmd_json, processors())) {
    auto result = engine.scan(std::move(*data));
    if (!result) return error_response(result.error());
    return write_result(result.value());
  }
  json::Document doc;
  if (auto parsed = json::Document::parse(cmd_json, doc); !parsed) {
    const json::SyntaxError& e = parsed.error();
    return error_response(ScreenerError::parse(json::positioned(e.message, cmd_json, e.at)));
  }
  const Value root = doc.root();
  std::optional<Value> cmd;
  if (root.is_object()) cmd = root.find("cmd");
  if (!cmd || !cmd->is_string()) return error_response(ScreenerError::bad_spec(missing("cmd")));
  auto out = Command(engine, root).run(cmd->str());
  if (!out) return error_response(out.error());
  return std::move(out).value();
}

}  // namespace quorva::screener
