/*
 * Converts parsed JSON values into feed records by composing small readers that each return false
 * and fill an error string on failure. Each record goes through json::read_record with a key table
 * below, and its callback receives a field number that it routes to the matching member, so every
 * switch must follow its table's order. read_vec and read_opt lift a reader to lists and nullable
 * entries. scan_data tries each symbol's value first as a plain candle list and then as a full
 * series, and the exported functions turn the flag and message into a Status.
 */
#include "feeds/convert.hpp"

#include <array>

#include "json/records.hpp"

namespace quorva::screener::feeds {

using json::Field;
using json::status;
using json::Value;

namespace {

// A key's index in its table is the field number the callbacks below switch on, so reordering a
// table means changing its callback in step.
constexpr std::array<Field, 6> kCandleF = {{{"time", true},
                                            {"open", true},
                                            {"high", true},
                                            {"low", true},
                                            {"close", true},
                                            {"volume", false}}};
constexpr std::array<Field, 4> kTradeF = {
    {{"price", true}, {"size", true}, {"side", true}, {"timestamp", false}}};
constexpr std::array<Field, 2> kLevelF = {{{"price", true}, {"size", true}}};
constexpr std::array<Field, 2> kBookF = {{{"bids", true}, {"asks", true}}};
// The first eleven keys map onto the slots array in read_deriv and the twelfth onto the timestamp.
constexpr std::array<Field, 12> kDerivF = {{{"funding_rate", true},
                                            {"mark_price", true},
                                            {"index_price", true},
                                            {"futures_price", true},
                                            {"open_interest", true},
                                            {"long_size", true},
                                            {"short_size", true},
                                            {"taker_buy_volume", true},
                                            {"taker_sell_volume", true},
                                            {"long_liquidation", true},
                                            {"short_liquidation", true},
                                            {"timestamp", false}}};
constexpr std::array<Field, 4> kMemberF = {
    {{"change", true}, {"volume", true}, {"new_high", false}, {"new_low", false}}};
constexpr std::array<Field, 2> kSectionF = {{{"members", true}, {"timestamp", false}}};
constexpr std::array<Field, 5> kFeedsF = {{{"reference", false},
                                           {"deriv", false},
                                           {"orderbook", false},
                                           {"trades", false},
                                           {"cross_section", false}}};
constexpr std::array<Field, 6> kSeriesF = {{{"candles", true},
                                            {"reference", false},
                                            {"derivs", false},
                                            {"books", false},
                                            {"trades", false},
                                            {"sections", false}}};
// read_enum yields an index into this list that is cast straight to Side, so "buy" becomes the
// Side with value 0 and "sell" the one with value 1.
constexpr std::array<std::string_view, 2> kSides = {"buy", "sell"};

// A list of candles (defined below with the single candle), also read inside a series.
[[nodiscard]] bool candles(Value v, std::vector<Candle>& out, std::string& err);

// A list of records, each read by `read`.
template <class T, class Read>
[[nodiscard]] bool read_vec(Value v, std::vector<T>& out, std::string& err, Read read) {
  // Anything but an array fails with a type message naming what was found instead.
  if (!v.is_array()) return json::fail(err, json::invalid_type(json::describe(v), json::kSeq));
  // out is emptied first, so after a failure it holds the entries read before the failing one plus
  // the default-made one that failed.
  out.clear();
  out.reserve(v.size());
  for (Value e : v) {
    out.emplace_back();
    if (!read(e, out.back(), err)) return false;
  }
  return true;
}

// An optional entry: absent or null leaves it unset.
template <class T, class Read>
[[nodiscard]] bool read_opt(Value v, std::optional<T>& out, std::string& err, Read read) {
  // Null clears any earlier value instead of failing.
  if (v.is_null()) {
    out.reset();
    return true;
  }
  // The value is constructed before reading, so a failed read leaves out set to a partly filled
  // record.
  out.emplace();
  return read(v, *out, err);
}

[[nodiscard]] bool read_trade(Value v, TradePrint& out, std::string& err) {
  return json::read_record(v, kTradeF, "struct TradePrint", err, [&](std::size_t f, Value x) {
    switch (f) {
      case 0:
        return json::read_f64(x, out.price, err);
      case 1:
        return json::read_f64(x, out.size, err);
      case 2: {
        // k receives the index of the matched side name in kSides.
        int k = 0;
        if (!json::read_enum(x, kSides, k, err)) return false;
        out.side = static_cast<Side>(k);
        return true;
      }
      default:
        return json::read_i64(x, out.timestamp, err);
    }
  });
}

[[nodiscard]] bool read_trades(Value v, std::vector<TradePrint>& out, std::string& err) {
  return read_vec(v, out, err, read_trade);
}

[[nodiscard]] bool read_level(Value v, Level& out, std::string& err) {
  return json::read_record(v, kLevelF, "struct Level", err, [&](std::size_t f, Value x) {
    // Field 0 is price and field 1 is size, the only two keys in kLevelF.
    return json::read_f64(x, f == 0 ? out.price : out.size, err);
  });
}

[[nodiscard]] bool read_book(Value v, OrderBook& out, std::string& err) {
  return json::read_record(v, kBookF, "struct OrderBook", err, [&](std::size_t f, Value x) {
    // Field 0 fills bids and field 1 asks, each a list of levels.
    return read_vec(x, f == 0 ? out.bids : out.asks, err, read_level);
  });
}

[[nodiscard]] bool read_deriv(Value v, DerivativesTick& out, std::string& err) {
  // Pointers in the same order as the first eleven keys of kDerivF, so field f writes slot f.
  double* const slots[] = {&out.funding_rate,     &out.mark_price,       &out.index_price,
                           &out.futures_price,    &out.open_interest,    &out.long_size,
                           &out.short_size,       &out.taker_buy_volume, &out.taker_sell_volume,
                           &out.long_liquidation, &out.short_liquidation};
  return json::read_record(v, kDerivF, "struct DerivativesTick", err, [&](std::size_t f, Value x) {
    if (f < 11) return json::read_f64(x, *slots[f], err);
    return json::read_i64(x, out.timestamp, err);
  });
}

[[nodiscard]] bool read_member(Value v, CrossSectionMember& out, std::string& err) {
  return json::read_record(v, kMemberF, "struct CrossSectionMember", err,
                           [&](std::size_t f, Value x) {
                             switch (f) {
                               case 0:
                                 return json::read_f64(x, out.change, err);
                               case 1:
                                 return json::read_f64(x, out.volume, err);
                               case 2:
                                 return json::read_bool(x, out.new_high, err);
                               default:
                                 return json::read_bool(x, out.new_low, err);
                             }
                           });
}

[[nodiscard]] bool read_section(Value v, CrossSection& out, std::string& err) {
  return json::read_record(v, kSectionF, "struct CrossSection", err, [&](std::size_t f, Value x) {
    // Field 0 is the member list; the only other key is the timestamp.
    if (f == 0) return read_vec(x, out.members, err, read_member);
    return json::read_i64(x, out.timestamp, err);
  });
}

[[nodiscard]] bool read_series(Value v, SymbolSeries& out, std::string& err) {
  return json::read_record(v, kSeriesF, "struct SymbolSeries", err, [&](std::size_t f, Value x) {
    switch (f) {
      case 0:
        // Field 0 is the candle list; the other fields are optional side lists, with reference
        // read as a second candle list.
        return candles(x, out.candles, err);
      case 1:
        return read_opt(x, out.reference, err, candles);
      case 2:
        return read_opt(x, out.derivs, err,
                        [](Value y, std::vector<DerivativesTick>& o, std::string& e) {
                          return read_vec(y, o, e, read_deriv);
                        });
      case 3:
        return read_opt(x, out.books, err, [](Value y, std::vector<OrderBook>& o, std::string& e) {
          return read_vec(y, o, e, read_book);
        });
      case 4:
        return read_opt(x, out.trades, err,
                        [](Value y, std::vector<std::vector<TradePrint>>& o, std::string& e) {
                          return read_vec(y, o, e, read_trades);
                        });
      default:
        return read_opt(x, out.sections, err,
                        [](Value y, std::vector<CrossSection>& o, std::string& e) {
                          return read_vec(y, o, e, read_section);
                        });
    }
  });
}

// Kept out of line so that its one copy holds the whole record reader: it runs once per candle
// of a scan, called through a pointer from the list reader.
[[nodiscard, gnu::noinline]] bool candle(Value v, Candle& out, std::string& err) {
  return json::read_record(v, kCandleF, "struct Candle", err, [&](std::size_t f, Value x) {
    switch (f) {
      case 0:
        return json::read_i64(x, out.time, err);
      case 1:
        return json::read_f64(x, out.open, err);
      case 2:
        return json::read_f64(x, out.high, err);
      case 3:
        return json::read_f64(x, out.low, err);
      case 4:
        return json::read_f64(x, out.close, err);
      default:
        return json::read_f64(x, out.volume, err);
    }
  });
}

[[nodiscard]] bool candles(Value v, std::vector<Candle>& out, std::string& err) {
  return read_vec(v, out, err, candle);
}

[[nodiscard]] bool step_feeds(Value v, StepFeeds& out, std::string& err) {
  return json::read_record(v, kFeedsF, "struct StepFeeds", err, [&](std::size_t f, Value x) {
    switch (f) {
      case 0:
        // Here the reference is one number for the step, unlike the candle list that a series
        // carries.
        return read_opt(x, out.reference, err,
                        [](Value y, double& o, std::string& e) { return json::read_f64(y, o, e); });
      case 1:
        return read_opt(x, out.deriv, err, read_deriv);
      case 2:
        return read_opt(x, out.orderbook, err, read_book);
      case 3:
        return read_opt(x, out.trades, err, read_trades);
      default:
        return read_opt(x, out.cross_section, err, read_section);
    }
  });
}

[[nodiscard]] bool scan_data(Value v, ScanData& out, std::string& err) {
  // The data must be an object keyed by symbol.
  if (!v.is_object()) return json::fail(err, json::invalid_type(json::describe(v), "a map"));
  // Cleared so that entries left from an earlier use do not remain.
  out.clear();
  out.reserve(v.size());
  // Messages from each attempt land here and are dropped; a failure reports only the single
  // untagged-variant message.
  std::string inner;
  for (const auto& m : v.members()) {
    const Value x = v.member_value(m);
    SymbolSeries series;
    bool ok = false;
    // Untagged: a plain list of candles first, then the series in either form.
    if (x.is_array()) ok = candles(x, series.candles, inner);
    if (!ok) {
      // Reset because the failed candle attempt may have left partial candles behind.
      series = SymbolSeries{};
      ok = read_series(x, series, inner);
    }
    if (!ok) return json::fail(err, "data did not match any variant of untagged enum SymbolInput");
    // Entries keep the order of v.members(), each keyed by its member name.
    out.emplace_back(std::string(m.key_view()), std::move(series));
  }
  return true;
}

}  // namespace

Status<std::string> read_candle(Value v, Candle& out) {
  // The flag and the message filled on failure become one Status.
  std::string err;
  return status(candle(v, out, err), err);
}

Status<std::string> read_candles(Value v, std::vector<Candle>& out) {
  std::string err;
  return status(candles(v, out, err), err);
}

Status<std::string> read_step_feeds(Value v, StepFeeds& out) {
  std::string err;
  return status(step_feeds(v, out, err), err);
}

Status<std::string> read_scan_data(Value v, ScanData& out) {
  std::string err;
  return status(scan_data(v, out, err), err);
}

}  // namespace quorva::screener::feeds
