/*
 * Validates the data that a scan or a live step brings besides its candles. check_entry confirms
 * that a column entry's time values rise strictly, then reports any fault already stored on the
 * entry. check_step_feeds validates each present side feed of one step. check_series passes the
 * reference length to check_sides, which compares every side list's length with the candle count
 * before validating their entries, and then reduces the reference candles to their closes. Every
 * entry failure wraps the core error's text with the symbol and a feed label.
 */
#include "feeds/check.hpp"

#include <algorithm>

#include "quorva/indicators/text.hpp"
#include "quorva/indicators/validate.hpp"
#include "quorva/screener/columns.hpp"

namespace quorva::screener {

namespace {

ScreenerError wrap(const std::string& symbol, std::string_view label,
                   const indicators::CoreError& e) {
  // The message is the symbol, the label and the core error's own text, joined by colons inside a
  // feed error.
  return ScreenerError::feed_error(fill("{}: {}: {}", {symbol, label, e.display()}));
}

// The caller's table row of bar `i` of an entry.
std::int64_t table_row(const ColumnEntry& e, std::size_t i) {
  // Without runs the bar index is the row. Otherwise each run in e.rows pairs the first bar it
  // covers with its table row, ascending by bar; upper_bound finds the first run starting after i
  // and the step back lands on the run holding i. With runs (0,10) and (5,40), bar 7 gives 40 + 2
  // = 42.
  if (e.rows.empty()) return static_cast<std::int64_t>(i);
  auto run = std::upper_bound(e.rows.begin(), e.rows.end(), i,
                              [](std::size_t bar, const auto& r) { return bar < r.first; });
  if (run != e.rows.begin()) --run;
  return run->second + static_cast<std::int64_t>(i - run->first);
}

}  // namespace

Status<ScreenerError> check_entry(const ColumnEntry& e) {
  if (e.time_unchecked) {
    const std::span<const std::int64_t> t = e.series.time;
    // Blocks without an early exit, so that the compiler can vectorise the common, clean case;
    // a block with a fault is searched again for its first one.
    constexpr std::size_t kBlock = 256;
    // Starts at 1 because each time is compared with the one before it, so a column of zero or one
    // values always passes.
    for (std::size_t from = 1; from < t.size(); from += kBlock) {
      const std::size_t to = std::min(t.size(), from + kBlock);
      unsigned bad = 0;  // not a bool: GCC vectorises an or of integers only
      for (std::size_t i = from; i < to; ++i) bad |= t[i] <= t[i - 1];
      if (bad == 0) continue;
      // The block is known to hold a fault, so this scan stops at the first i whose time does not
      // exceed its predecessor, which is then reported by the caller's table row.
      std::size_t i = from;
      while (t[i] > t[i - 1]) ++i;
      return Err{ScreenerError::parse(
          fill("{}: column 'time' is not strictly ascending at row {} ({} after {})",
               {e.symbol, std::to_string(table_row(e, i)), std::to_string(t[i]),
                std::to_string(t[i - 1])}))};
    }
  }
  // An ordering error takes precedence over any fault stored on the entry.
  if (e.fault) return Err{*e.fault};
  return Ok{};
}

Status<ScreenerError> check_step_feeds(const std::string& symbol, const StepFeeds& feeds) {
  // Each present feed is checked in turn and the first failure returned; a trades failure carries
  // the label feed.
  if (feeds.deriv) {
    if (auto e = indicators::validate_derivatives_tick(*feeds.deriv)) {
      return Err{wrap(symbol, "derivs", *e)};
    }
  }
  if (feeds.orderbook) {
    if (auto e = indicators::validate_order_book(*feeds.orderbook)) {
      return Err{wrap(symbol, "books", *e)};
    }
  }
  if (feeds.trades) {
    if (auto e = indicators::validate_trades(*feeds.trades)) return Err{wrap(symbol, "feed", *e)};
  }
  if (feeds.cross_section) {
    if (auto e = indicators::validate_cross_section(*feeds.cross_section)) {
      return Err{wrap(symbol, "sections", *e)};
    }
  }
  return Ok{};
}

Status<ScreenerError> check_sides(const std::string& symbol, const SymbolSeries& s,
                                  std::size_t n, std::optional<std::size_t> reference) {
  // Lengths first, in the order reference, derivs, books, trades, sections.
  const std::pair<const char*, std::optional<std::size_t>> lengths[] = {
      {"reference", reference},
      {"derivs", s.derivs ? std::optional(s.derivs->size()) : std::nullopt},
      {"books", s.books ? std::optional(s.books->size()) : std::nullopt},
      {"trades", s.trades ? std::optional(s.trades->size()) : std::nullopt},
      {"sections", s.sections ? std::optional(s.sections->size()) : std::nullopt},
  };
  for (const auto& [key, len] : lengths) {
    // The first mismatch in the listed order is reported, so a wrong reference length hides any
    // wrong side length.
    if (len && *len != n) return Err{ScreenerError::feed_length_mismatch(symbol, key, *len, n)};
  }

  // Entries are checked only once every length matches, in the order derivs, books, sections,
  // trades, each failure labelled feed.
  if (s.derivs) {
    for (const DerivativesTick& t : *s.derivs) {
      if (auto e = indicators::validate_derivatives_tick(t)) return Err{wrap(symbol, "feed", *e)};
    }
  }
  if (s.books) {
    for (const OrderBook& b : *s.books) {
      if (auto e = indicators::validate_order_book(b)) return Err{wrap(symbol, "feed", *e)};
    }
  }
  if (s.sections) {
    for (const CrossSection& c : *s.sections) {
      if (auto e = indicators::validate_cross_section(c)) return Err{wrap(symbol, "feed", *e)};
    }
  }
  if (s.trades) {
    // Each bar's trade prints are validated together as one list.
    for (const std::vector<TradePrint>& bar : *s.trades) {
      if (auto e = indicators::validate_trades(bar)) return Err{wrap(symbol, "feed", *e)};
    }
  }
  return Ok{};
}

Result<std::vector<double>, ScreenerError> check_series(const std::string& symbol,
                                                        const SymbolSeries& s) {
  std::optional<std::size_t> reference;
  if (s.reference) reference = s.reference->size();
  if (auto st = check_sides(symbol, s, s.candles.size(), reference); !st) {
    return Err{std::move(st.error())};
  }

  // check_sides has already matched the reference length to the candle count, so this reserve is
  // exact; without a reference the result stays empty.
  std::vector<double> closes;
  if (s.reference) {
    closes.reserve(s.candles.size());
    for (const Candle& c : *s.reference) closes.push_back(c.close);
  }
  return closes;
}

}  // namespace quorva::screener
