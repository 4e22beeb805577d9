// Reading a scan specification: straight from JSON text in one pass (the constructor; every
// message carries its position) or from an already parsed value (the "spec" of a command; bare
// messages). Both accept the same documents and give the same record.
#pragma once

#include <string>
#include <string_view>

#include "quorva/indicators/result.hpp"
#include "quorva/screener/json.hpp"
#include "quorva/screener/spec.hpp"

namespace quorva::screener {

[[nodiscard]] Result<ScanSpec, std::string> read_spec_text(std::string_view text);
[[nodiscard]] Result<ScanSpec, std::string> read_spec_value(json::Value value);

}  // namespace quorva::screener
