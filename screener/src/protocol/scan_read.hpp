// The reading of a "scan" command with the members of its "data" object parsed and converted
// one at a time, on several worker threads when the object is large.
#pragma once

#include <optional>
#include <string_view>

#include "quorva/screener/engine.hpp"

namespace quorva::screener {

// Reads a command text that is an object whose "cmd" is "scan" and whose "data" is an object, the
// entries of "data" split among up to `workers` threads, each entry parsed and converted on its
// thread. Gives the entries in text order (repeats included, as the serial reader sees them
// before it keeps the last), or nothing whenever the text is anything else, anything in it fails
// to read, or the split cannot be confirmed: the caller then reads the text serially, which
// words any failure exactly as it always has.
[[nodiscard]] std::optional<ScanData> read_scan_in_parallel(std::string_view text,
                                                            unsigned workers);

}  // namespace quorva::screener
