// Side feeds of a live step and whole per-symbol histories of a scan.
#pragma once

#include <optional>
#include <vector>

#include "quorva/indicators/records.hpp"

namespace quorva::screener {

using indicators::Candle;
using indicators::CrossSection;
using indicators::CrossSectionMember;
using indicators::DerivativesTick;
using indicators::Level;
using indicators::OrderBook;
using indicators::Side;
using indicators::TradePrint;

// The "feeds" of one live step; absent entries are not supplied.
struct StepFeeds {
  std::optional<double> reference;
  std::optional<DerivativesTick> deriv;
  std::optional<OrderBook> orderbook;
  std::optional<std::vector<TradePrint>> trades;
  std::optional<CrossSection> cross_section;
};

// The whole history of one symbol for a scan; side lists are index-aligned with the candles.
struct SymbolSeries {
  std::vector<Candle> candles;
  std::optional<std::vector<Candle>> reference;  // only the closes are used
  std::optional<std::vector<DerivativesTick>> derivs;
  std::optional<std::vector<OrderBook>> books;
  std::optional<std::vector<std::vector<TradePrint>>> trades;
  std::optional<std::vector<CrossSection>> sections;
};

}  // namespace quorva::screener
