// The side feeds that hold lists per bar, read from Arrow list and struct columns:
//   trades    list<struct<price, size, side, timestamp?>>           (side "buy" or "sell")
//   books     struct<bids: list<struct<price, size>>, asks: list<struct<price, size>>>
//   sections  struct<members: list<struct<change, volume, new_high?, new_low?>>, timestamp?>
// Numbers may be of any integer or floating type, texts of any string or dictionary type; a
// field marked ? may be left out (its JSON default applies). The records are copied out, one
// per bar, and checked afterwards by the same rules as the JSON records.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "arrow_reader.hpp"
#include "quorva/screener/feeds.hpp"

namespace quorva::binding {

struct NestedFault {
  enum Kind : std::uint8_t {
    Shape,  // the column is not of the expected type: `text` is its type
    Null,   // a null at table row `row`
    Side,   // a side that is neither buy nor sell at table row `row`: `text` is the side
  } kind;
  std::int64_t row = 0;
  std::string text;
};

// The expected type of each column, for messages.
extern const char* const kTradesType;
extern const char* const kBooksType;
extern const char* const kSectionsType;

std::optional<NestedFault> read_trades(const Column& c, std::span<const Rows> rows,
                                       std::vector<std::vector<screener::TradePrint>>& out);
std::optional<NestedFault> read_books(const Column& c, std::span<const Rows> rows,
                                      std::vector<screener::OrderBook>& out);
std::optional<NestedFault> read_sections(const Column& c, std::span<const Rows> rows,
                                         std::vector<screener::CrossSection>& out);

}  // namespace quorva::binding
