// The screener engine: the installed specification and the live store of per-symbol state, the
// live step, the two scan drivers and the result they produce. Commands reach it through the
// protocol layer, which reads JSON into the records used here.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quorva/indicators/result.hpp"
#include "quorva/screener/columns.hpp"
#include "quorva/screener/error.hpp"
#include "quorva/screener/feeds.hpp"
#include "quorva/screener/spec.hpp"

namespace quorva::screener {

struct Plan;

struct ScanMatch {
  std::string symbol;
  bool matched = true;
  std::vector<std::pair<std::string, double>> values;  // ascending byte order of the label
  std::optional<double> score;
};

struct ScanResult {
  std::vector<ScanMatch> matches;
  std::uint64_t scanned = 0;
  std::vector<std::string> missing;
  std::vector<std::string> stale;
  std::optional<std::string> timeframe;
};

// The compact JSON text of a result, keys in the fixed order, optional keys only when present.
std::string write_result(const ScanResult& result);

// The symbols of a scan's "data", in ascending byte order, each converted to a series.
using ScanData = std::vector<std::pair<std::string, SymbolSeries>>;

// What to explain: the symbols, and whether to add a per-bar trace (every bar of each symbol,
// or those with a time within [from, to], or its last `last` bars).
struct ExplainRequest {
  std::vector<std::string> symbols;
  bool trace = false;
  std::optional<std::int64_t> from;
  std::optional<std::int64_t> to;
  std::optional<std::uint64_t> last;
};

// Reads a request text: {"symbols": [..], "trace": bool, "from": int, "to": int, "last": int}
// (a symbol list alone is enough; "from", "to" and "last" imply "trace"). Failure: Parse or
// BadSpec.
Result<ExplainRequest, ScreenerError> read_explain_request(std::string_view text);

class ScreenerEngine {
 public:
  explicit ScreenerEngine(ScanSpec spec);
  ~ScreenerEngine();
  ScreenerEngine(ScreenerEngine&&) noexcept;
  ScreenerEngine& operator=(ScreenerEngine&&) noexcept;

  const ScanSpec& spec() const;

  // Validates the side feeds of a live step ("feed: SYM: books: invalid input data: ...").
  Status<ScreenerError> validate_feeds(const std::string& symbol, const StepFeeds& feeds) const;

  // One live step with already validated feeds: universe check, feed requirements, the time
  // check, state creation on first use, then the step. A failure changes nothing.
  Status<ScreenerError> feed(const std::string& symbol, const Candle& candle,
                             const StepFeeds& feeds);

  // The time check of a run of live steps for one symbol, before any of them is applied: no
  // candle may be earlier than the one before it (the symbol's last applied candle for the
  // first). A candle at the same time as the one before it is accepted.
  Status<ScreenerError> check_times(const std::string& symbol,
                                    std::span<const std::int64_t> times) const;
  Status<ScreenerError> check_times(const std::string& symbol,
                                    std::span<const Candle> candles) const;

  // Decides the condition over the live store.
  ScanResult evaluate() const;

  // Replays whole histories through fresh state; never touches the live store. The universe
  // series are checked on a pool of worker threads (one per processor the calling thread may
  // run on, by its affinity mask), each replayed there too when the scan is independent; the
  // failure reported is the one met first in ascending symbol order, the checks of every series
  // before the feed requirements, those before the building of the states.
  Result<ScanResult, ScreenerError> scan(ScanData data) const;

  // The same scan over histories given as columns: `entries` in ascending byte order of the
  // symbol without repeats. Entries outside the universe are skipped; a universe entry's faults
  // (`check_entry`) are reported in its turn, as a conversion failure of the JSON data would be.
  // Reads the columns from the worker threads; touches nothing else of the caller's.
  Result<ScanResult, ScreenerError> scan_columns(std::span<const ColumnEntry> entries) const;

  // Live steps for one symbol, one per row of `bars`, each with that row's side feeds. Every
  // row's feeds and time are checked before the first step; a step that fails keeps the ones
  // before it.
  Status<ScreenerError> feed_columns(const std::string& symbol, const ColumnSeries& bars);

  // Why each requested symbol matches or not: every node of the condition tree with its truth,
  // every expression with its value or the reason it is absent, decided with the whole market
  // exactly as "evaluate" or "scan" decide. The JSON text of the explanation. Over the live
  // store the final state only (a trace needs whole histories: BadSpec); over scan data (JSON
  // series or columns) the final state and, on request, a per-bar trace, the same scan's
  // failures failing it.
  Result<std::string, ScreenerError> explain(const ExplainRequest& request) const;
  Result<std::string, ScreenerError> explain(const ExplainRequest& request, ScanData data) const;
  Result<std::string, ScreenerError> explain_columns(const ExplainRequest& request,
                                                     std::span<const ColumnEntry> entries) const;

  // Installs an already validated specification and empties the live store.
  void set_spec(ScanSpec spec);

  // Empties the live store.
  void reset();

  // The specification as compiled for the engine (read by the sharded scan).
  const Plan& plan() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace quorva::screener
