// The JSON command protocol: one command text in, one response text out. Every failure comes
// back as {"error":TEXT,"ok":false}; nothing is thrown for bad input.
#pragma once

#include <string>
#include <string_view>

#include "quorva/screener/engine.hpp"

namespace quorva::screener {

std::string run_command(ScreenerEngine& engine, std::string_view cmd_json);

// An explanation over the live store (`data_json` null) or over scan data given as the JSON
// text of a scan's "data" object; the explanation JSON or the error response.
std::string run_explain(const ScreenerEngine& engine, std::string_view request_json,
                        const std::string_view* data_json);

// {"error":TEXT,"ok":false} for an error's display text.
std::string error_response(const ScreenerError& error);

}  // namespace quorva::screener
