/*
 * Holds the screener's version text as a compile-time constant string.
 */
#pragma once

namespace quorva::screener {

inline constexpr const char* kVersion = "0.1.7";

}  // namespace quorva::screener
