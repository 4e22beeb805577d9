// The engine's error value: every command failure is one of seven kinds with a fixed display.
#pragma once

#include <cstdint>
#include <string>

namespace quorva::screener {

struct ScreenerError {
  enum class Kind : std::uint8_t {
    Parse,             // "parse: {}"
    UnknownIndicator,  // "unknown indicator: {}"
    BadSpec,           // "bad spec: {}"
    FeedLength,        // "{}: {} feed length {} does not match {} candles"
    UnknownSymbol,     // "symbol {} is not in the spec's universe"
    Feed,              // "feed: {}"
    MissingFeed,       // "indicator {} needs the {} feed, which this scan does not supply"
  };

  Kind kind;
  std::string message;  // Parse, UnknownIndicator, BadSpec, Feed: the carried message
  std::string symbol;   // FeedLength, UnknownSymbol; MissingFeed: the indicator type name
  std::string feed;     // FeedLength: the key name; MissingFeed: the feed label
  std::uint64_t feed_length = 0;
  std::uint64_t candles = 0;

  std::string display() const;

  static ScreenerError parse(std::string m) { return {Kind::Parse, std::move(m), {}, {}, 0, 0}; }
  static ScreenerError unknown_indicator(std::string m) {
    return {Kind::UnknownIndicator, std::move(m), {}, {}, 0, 0};
  }
  static ScreenerError bad_spec(std::string m) { return {Kind::BadSpec, std::move(m), {}, {}, 0, 0}; }
  static ScreenerError feed_error(std::string m) { return {Kind::Feed, std::move(m), {}, {}, 0, 0}; }
  static ScreenerError unknown_symbol(std::string symbol) {
    return {Kind::UnknownSymbol, {}, std::move(symbol), {}, 0, 0};
  }
  static ScreenerError missing_feed(std::string type_name, std::string label) {
    return {Kind::MissingFeed, {}, std::move(type_name), std::move(label), 0, 0};
  }
  static ScreenerError feed_length_mismatch(std::string symbol, std::string key, std::uint64_t length,
                                   std::uint64_t candles) {
    return {Kind::FeedLength, {}, std::move(symbol), std::move(key), length, candles};
  }
};

}  // namespace quorva::screener
