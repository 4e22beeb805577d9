// A columnar scan split over shards of symbols (each symbol wholly inside one shard), run on
// several processes or machines, that gives the same result as one in-process scan of the union.
//
// 1. survey_shard, per shard: reads and checks the shard's series exactly as the scan does, and
//    records what the driver needs: per symbol its bar count and first and last times, the first
//    failure met, and, when the scan is aligned, each bar's member of the market cross-section
//    (a symbol's member depends on its own bars alone) and the reference symbol's closes. An
//    independent scan needs nothing across symbols, so its survey also carries the final states.
// 2. plan_shards, on the driver: the failure the in-process scan would report first, if any; else
//    nothing more for an independent scan; else the aligned plan: the reference closes and the
//    market cross-section of every time, reduced in ascending symbol order.
// 3. replay_shard, per shard, aligned scans: every symbol stepped under the plan to its final
//    state. Symbols no longer wait for each other: each reads the plan at its own times.
// 4. merge_shards, on the driver: scanned, missing and stale from the surveys, and the decision
//    (cross-sections, breadth shares, ranking, limit) over the union of the states.
//
// Every stage's output is a compact byte form: a header (magic, form version, the library
// version, a fingerprint of the compiled specification) and little-endian fields. Bytes from
// another form or library version, or made for another specification, are refused.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "quorva/indicators/result.hpp"
#include "quorva/screener/columns.hpp"
#include "quorva/screener/engine.hpp"
#include "quorva/screener/error.hpp"

namespace quorva::screener {

inline constexpr std::uint32_t kShardForm = 1;

// `entries` as the columnar scan takes them; `whole` is a fault of the shard's whole table (no
// symbol column), reported as the scan's failure.
std::string survey_shard(const ScreenerEngine& engine, std::span<const ColumnEntry> entries,
                         const std::optional<ScreenerError>& whole);

// The scan's failure, or nullopt when the surveys already hold every state, or the plan bytes.
Result<std::optional<std::string>, ScreenerError> plan_shards(
    const ScreenerEngine& engine, std::span<const std::string_view> surveys);

// The final states of the shard's symbols under `plan`.
Result<std::string, ScreenerError> replay_shard(const ScreenerEngine& engine,
                                                std::span<const ColumnEntry> entries,
                                                std::string_view plan);

// The result over every survey and the states of the replays (empty for an independent scan).
Result<ScanResult, ScreenerError> merge_shards(const ScreenerEngine& engine,
                                               std::span<const std::string_view> surveys,
                                               std::span<const std::string_view> states);

}  // namespace quorva::screener
