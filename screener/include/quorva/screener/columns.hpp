// Whole histories given as columns rather than as records: one symbol's bars as views of its time
// and price columns (read in place when the caller's columns are contiguous doubles and int64
// milliseconds), with the side feeds beside them. The caller keeps the viewed memory alive for
// the call that reads it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "quorva/indicators/result.hpp"
#include "quorva/screener/error.hpp"
#include "quorva/screener/feeds.hpp"

namespace quorva::screener {

struct ColumnSeries {
  std::span<const std::int64_t> time;  // strictly ascending
  std::span<const double> open, high, low, close;
  std::span<const double> volume;  // empty when the data has no volume: every volume is 0
  std::optional<std::span<const double>> reference;  // the reference instrument's closes
  // The derivs, books, trades and sections of the bars; its candles and reference are unused.
  SymbolSeries sides;

  std::size_t size() const { return time.size(); }
  Candle candle(std::size_t i) const {
    return Candle{time[i], open[i], high[i], low[i], close[i], volume.empty() ? 0.0 : volume[i]};
  }
};

// One symbol of a columnar scan. `fault` holds the failure met while reading its columns, so
// that it is reported in symbol order among the engine's own checks.
struct ColumnEntry {
  std::string symbol;
  ColumnSeries series;
  std::optional<ScreenerError> fault;
  // Set when the time column was read whole but its order is still to be checked. The order
  // check is the first one a series owes after its time column is read, so it comes before
  // `fault` (a later column's failure); the engine runs it on its worker threads.
  bool time_unchecked = false;
  // The caller's table row of each bar, for messages: runs of consecutive rows as (first bar of
  // the run, its row), ascending by bar. Empty: bar i is row i.
  std::vector<std::pair<std::size_t, std::int64_t>> rows;
};

// The first fault of an entry's columns: time not strictly ascending ("AAA: column 'time' is not
// strictly ascending at row 7 (5 after 9)"), else the fault met while reading. Reads the entry
// alone, so entries can be checked on several threads.
[[nodiscard]] Status<ScreenerError> check_entry(const ColumnEntry& entry);

}  // namespace quorva::screener
