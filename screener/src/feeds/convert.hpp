// Feed records out of parsed command values: a candle, a list of candles, the side feeds of a
// live step and the per-symbol histories of a scan. Failures carry the bare conversion message.
#pragma once

#include <string>
#include <vector>

#include "quorva/screener/engine.hpp"
#include "quorva/screener/json.hpp"
#include "quorva/indicators/result.hpp"

namespace quorva::screener::feeds {

Status<std::string> read_candle(json::Value v, Candle& out);
Status<std::string> read_candles(json::Value v, std::vector<Candle>& out);
Status<std::string> read_step_feeds(json::Value v, StepFeeds& out);
// The "data" of a scan: symbols in ascending byte order, each a list of candles or a series.
Status<std::string> read_scan_data(json::Value v, ScanData& out);

}  // namespace quorva::screener::feeds
