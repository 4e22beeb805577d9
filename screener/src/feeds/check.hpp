// Validity checks of the side feeds: one live step's feeds, and a whole scan series (lengths
// first, then every entry, then the reference reduced to its closes).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "quorva/indicators/result.hpp"
#include "quorva/screener/error.hpp"
#include "quorva/screener/feeds.hpp"

namespace quorva::screener {

// "feed: AAA: books: invalid input data: invalid order book: ..." for the first failing record,
// checked in the order deriv, orderbook, trades, cross_section.
[[nodiscard]] Status<ScreenerError> check_step_feeds(const std::string& symbol,
                                                     const StepFeeds& feeds);

// Checks the side lists of a scan series of `n` bars whose reference list, when it has one, holds
// `reference` entries: lengths first (reference, derivs, books, trades, sections), then every
// entry.
[[nodiscard]] Status<ScreenerError> check_sides(const std::string& symbol,
                                                const SymbolSeries& series, std::size_t n,
                                                std::optional<std::size_t> reference);

// Checks a scan series and returns its reference closes (empty when it has no reference list).
[[nodiscard]] Result<std::vector<double>, ScreenerError> check_series(const std::string& symbol,
                                                        const SymbolSeries& series);

}  // namespace quorva::screener
