// The JSON command protocol: one command text in, one response text out. Every failure comes
// back as {"error":TEXT,"ok":false}; nothing is thrown for bad input.
#pragma once

#include <string>
#include <string_view>

#include "quorva/screener/engine.hpp"

namespace quorva::screener {

std::string run_command(ScreenerEngine& engine, std::string_view cmd_json);

// {"error":TEXT,"ok":false} for an error's display text.
std::string error_response(const ScreenerError& error);

}  // namespace quorva::screener
