// The market records that evaluators read. The engine reads them from JSON (object or array
// form) and validates them; evaluators receive them through the step context.
#pragma once

#include <cstdint>
#include <vector>

namespace quorva::indicators {

struct Candle {
  std::int64_t time = 0;
  double open = 0.0;
  double high = 0.0;
  double low = 0.0;
  double close = 0.0;
  double volume = 0.0;
};

enum class Side : std::uint8_t { Buy, Sell };

struct TradePrint {
  double price = 0.0;
  double size = 0.0;
  Side side = Side::Buy;
  std::int64_t timestamp = 0;
};

struct Level {
  double price = 0.0;
  double size = 0.0;
};

struct OrderBook {
  std::vector<Level> bids;  // best (highest) first
  std::vector<Level> asks;  // best (lowest) first
};

struct DerivativesTick {
  double funding_rate = 0.0;
  double mark_price = 0.0;
  double index_price = 0.0;
  double futures_price = 0.0;
  double open_interest = 0.0;
  double long_size = 0.0;
  double short_size = 0.0;
  double taker_buy_volume = 0.0;
  double taker_sell_volume = 0.0;
  double long_liquidation = 0.0;
  double short_liquidation = 0.0;
  std::int64_t timestamp = 0;
};

struct CrossSectionMember {
  double change = 0.0;
  double volume = 0.0;
  bool new_high = false;
  bool new_low = false;
  // Set only by the breadth synthesis of an aligned scan; JSON cannot set them.
  bool above_average = false;
  bool pnf_bullish = false;
};

struct CrossSection {
  std::vector<CrossSectionMember> members;
  std::int64_t timestamp = 0;
};

}  // namespace quorva::indicators
