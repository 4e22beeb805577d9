/*
 * Turns a screener error into one line of text chosen by its kind; most kinds prefix the stored
 * message, while the feed-length, unknown-symbol and missing-feed kinds are built only from the
 * symbol, feed and count fields.
 */
#include "quorva/indicators/text.hpp"
#include "quorva/screener/error.hpp"

namespace quorva::screener {

std::string ScreenerError::display() const {
  switch (kind) {
    case Kind::Parse:
      return fill("parse: {}", {message});
    case Kind::UnknownIndicator:
      return fill("unknown indicator: {}", {message});
    case Kind::BadSpec:
      return fill("bad spec: {}", {message});
    case Kind::FeedLength:
      return fill("{}: {} feed length {} does not match {} candles",
                  {symbol, feed, std::to_string(feed_length), std::to_string(candles)});
    case Kind::UnknownSymbol:
      return fill("symbol {} is not in the spec's universe", {symbol});
    case Kind::Feed:
      return fill("feed: {}", {message});
    case Kind::MissingFeed:
      return fill("indicator {} needs the {} feed, which this scan does not supply",
                  {symbol, feed});
  }
  // Reached only for a kind outside the cases above, which yields the bare message.
  return message;
}

}  // namespace quorva::screener
