// Feed records out of parsed command values: a candle, a list of candles, the side feeds of a
// live step and the per-symbol histories of a scan. Failures carry the bare conversion message.
#pragma once

#include <string>
#include <vector>

#include "quorva/screener/engine.hpp"
#include "quorva/screener/json.hpp"

namespace quorva::screener::feeds {

[[nodiscard]] bool read_candle(json::Value v, Candle& out, std::string& err);
[[nodiscard]] bool read_candles(json::Value v, std::vector<Candle>& out, std::string& err);
[[nodiscard]] bool read_step_feeds(json::Value v, StepFeeds& out, std::string& err);
// The "data" of a scan: symbols in ascending byte order, each a list of candles or a series.
[[nodiscard]] bool read_scan_data(json::Value v, ScanData& out, std::string& err);

}  // namespace quorva::screener::feeds
