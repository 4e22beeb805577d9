// Whether a code point is shown as it is when a string is named in a conversion message.
#pragma once

#include <cstdint>

namespace quorva::screener::json {

bool is_printable(std::uint32_t cp);

}  // namespace quorva::screener::json
