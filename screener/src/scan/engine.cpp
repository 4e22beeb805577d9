// The engine: the installed specification (compiled into a plan), the live store, the live
// step, "evaluate", and "scan" in four stages: read (the universe series of the data), check
// (every series on a pool of worker threads), replay (independent: each series on the pool right
// after its check; aligned: all symbols stepped together along their common timeline, with the
// market cross-section synthesised at every time), and decide.
#include "quorva/screener/engine.hpp"

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <queue>
#include <string_view>
#include <unordered_set>

#include "feeds/check.hpp"
#include "quorva/indicators/registry.hpp"
#include "quorva/indicators/text.hpp"
#include "quorva/indicators/validate.hpp"
#include "quorva/screener/columns.hpp"
#include "scan/breadth_state.hpp"
#include "scan/evaluate.hpp"
#include "scan/explain.hpp"
#include "scan/plan.hpp"
#include "scan/symbol_state.hpp"
#include "workers.hpp"

namespace quorva::screener {

using indicators::StepContext;

struct ScreenerEngine::Impl {
  ScanSpec spec;
  std::unique_ptr<Plan> plan;
  std::map<std::string, SymbolState> live;
};

namespace {

// The first failure of a list kept in symbol order, else Ok.
Status<ScreenerError> first_of(std::vector<std::optional<ScreenerError>>& failures) {
  for (auto& f : failures) {
    if (f) return Err{std::move(*f)};
  }
  return Ok{};
}

ScanResult finish(const Plan& plan, std::span<const std::string* const> symbols,
                  std::span<const SymbolState* const> states) {
  ScanResult r;
  r.matches = decide(plan, symbols, states);
  r.timeframe = plan.timeframe;
  return r;
}

}  // namespace

ScreenerEngine::ScreenerEngine(ScanSpec spec) : impl_(std::make_unique<Impl>()) {
  set_spec(std::move(spec));
}
ScreenerEngine::~ScreenerEngine() = default;
ScreenerEngine::ScreenerEngine(ScreenerEngine&&) noexcept = default;
ScreenerEngine& ScreenerEngine::operator=(ScreenerEngine&&) noexcept = default;

const ScanSpec& ScreenerEngine::spec() const { return impl_->spec; }

void ScreenerEngine::set_spec(ScanSpec spec) {
  impl_->live.clear();
  impl_->plan = std::make_unique<Plan>(spec);
  impl_->spec = std::move(spec);
}

void ScreenerEngine::reset() { impl_->live.clear(); }

const Plan& ScreenerEngine::plan() const { return *impl_->plan; }

Status<ScreenerError> ScreenerEngine::validate_feeds(const std::string& symbol,
                                                     const StepFeeds& feeds) const {
  return check_step_feeds(symbol, feeds);
}

Status<ScreenerError> ScreenerEngine::feed(const std::string& symbol, const Candle& candle,
                                           const StepFeeds& feeds) {
  const Plan& plan = *impl_->plan;
  if (!plan.members.count(symbol)) return Err{ScreenerError::unknown_symbol(symbol)};

  FeedPresence supplied;
  supplied.reference = feeds.reference.has_value();
  supplied.derivs = feeds.deriv.has_value();
  supplied.books = feeds.orderbook.has_value();
  supplied.trades = feeds.trades && !feeds.trades->empty();
  supplied.sections = feeds.cross_section.has_value();
  if (auto st = check_requirements(plan, supplied); !st) return st;

  auto it = impl_->live.find(symbol);
  // A candle older than the last applied one would run every evaluator backwards in time and
  // corrupt its state for good: it is refused. The same time is accepted (a bar revised by a
  // second feed of its time is stepped again, as any feed is).
  if (it != impl_->live.end() && it->second.length() > 0 &&
      candle.time < it->second.candle(0).time) {
    return Err{ScreenerError::feed_error(
        fill("{}: candle time {} is earlier than the previous candle time {}",
             {symbol, std::to_string(candle.time), std::to_string(it->second.candle(0).time)}))};
  }
  if (it == impl_->live.end()) {
    auto built = SymbolState::build(plan);
    if (!built) return Err{std::move(built.error())};
    it = impl_->live.emplace(symbol, std::move(built.value())).first;
  }

  StepContext ctx;
  ctx.candle = candle;
  ctx.reference = feeds.reference;
  if (feeds.deriv) ctx.deriv = &*feeds.deriv;
  if (feeds.orderbook) ctx.book = &*feeds.orderbook;
  if (feeds.trades) ctx.trades = *feeds.trades;
  if (feeds.cross_section) ctx.section = &*feeds.cross_section;
  it->second.step(ctx);
  return Ok{};
}

namespace {

// A symbol outside the universe passes: its first step reports it.
template <class TimeAt>
Status<ScreenerError> check_run(const Plan& plan, const std::map<std::string, SymbolState>& live,
                                const std::string& symbol, std::size_t n, TimeAt time_at) {
  if (!plan.members.count(symbol)) return Ok{};
  std::optional<std::int64_t> before;
  const auto it = live.find(symbol);
  if (it != live.end() && it->second.length() > 0) before = it->second.candle(0).time;
  for (std::size_t i = 0; i < n; ++i) {
    const std::int64_t t = time_at(i);
    if (before && t < *before) {
      return Err{ScreenerError::feed_error(
          fill("{}: candle {} of the batch has time {}, earlier than the previous candle time {}",
               {symbol, std::to_string(i), std::to_string(t), std::to_string(*before)}))};
    }
    before = t;
  }
  return Ok{};
}

}  // namespace

Status<ScreenerError> ScreenerEngine::check_times(const std::string& symbol,
                                                  std::span<const std::int64_t> times) const {
  return check_run(*impl_->plan, impl_->live, symbol, times.size(),
                   [&](std::size_t i) { return times[i]; });
}

Status<ScreenerError> ScreenerEngine::check_times(const std::string& symbol,
                                                  std::span<const Candle> candles) const {
  return check_run(*impl_->plan, impl_->live, symbol, candles.size(),
                   [&](std::size_t i) { return candles[i].time; });
}

ScanResult ScreenerEngine::evaluate() const {
  const Plan& plan = *impl_->plan;
  std::vector<const std::string*> symbols;
  std::vector<const SymbolState*> states;
  for (const auto& [symbol, state] : impl_->live) {
    symbols.push_back(&symbol);
    states.push_back(&state);
  }
  ScanResult r = finish(plan, symbols, states);
  r.scanned = states.size();
  for (const std::string& u : plan.universe) {
    if (!impl_->live.count(u)) r.missing.push_back(u);
  }
  return r;
}

// ---- scans: read, check, replay (independent or aligned), decide ----

namespace {

// One universe series of a scan, as read and not yet checked: its bars (records of a JSON
// series, or columns), its side lists and, once checked, its reference closes.
struct Series {
  const std::string* symbol;
  const SymbolSeries* series;            // the side lists (and the candles of a JSON series)
  const ColumnEntry* entry = nullptr;    // a columnar series: its entry, else null
  std::vector<double> closes;            // the reference closes of a JSON series
  std::optional<std::span<const double>> reference;

  const ColumnSeries* columns() const { return entry ? &entry->series : nullptr; }
  std::size_t size() const { return entry ? entry->series.size() : series->candles.size(); }
  Candle candle(std::size_t i) const {
    return entry ? entry->series.candle(i) : series->candles[i];
  }
  std::int64_t time(std::size_t i) const {
    return entry ? entry->series.time[i] : series->candles[i].time;
  }
  bool has_reference() const {
    return entry ? entry->series.reference.has_value() : series->reference.has_value();
  }
  StepContext context(std::size_t i) const {
    return step_context(candle(i), reference, *series, i);
  }
};

// The checks a series owes, in their order: a columnar one its time order, the fault met while
// reading it and its side lists; a JSON one its side lists, its reference then reduced to its
// closes. Touches `s` alone, so that series are checked on several threads.
Status<ScreenerError> check(Series& s) {
  if (s.entry) {
    if (auto st = check_entry(*s.entry); !st) return st;
    const ColumnSeries& c = s.entry->series;
    std::optional<std::size_t> reference;
    if (c.reference) reference = c.reference->size();
    if (auto st = check_sides(*s.symbol, c.sides, c.size(), reference); !st) return st;
    s.reference = c.reference;
    return Ok{};
  }
  auto closes = check_series(*s.symbol, *s.series);
  if (!closes) return Err{std::move(closes.error())};
  s.closes = std::move(closes.value());
  if (s.series->reference) s.reference = std::span<const double>(s.closes);
  return Ok{};
}

// Whether a series is whole candle columns with no side feed: its replay can run each
// evaluator's batch loop over the columns.
bool candles_only(const Series& s) {
  const SymbolSeries& sides = *s.series;
  return s.entry && !s.entry->series.reference && !sides.derivs && !sides.books &&
         !sides.trades && !sides.sections;
}

indicators::ColumnBlock candle_block(const ColumnSeries& c) {
  indicators::ColumnBlock b;
  b.n = c.size();
  b.time = c.time.data();
  b.open = c.open.data();
  b.high = c.high.data();
  b.low = c.low.data();
  b.close = c.close.data();
  b.volume = c.volume.empty() ? nullptr : c.volume.data();
  return b;
}

// The universe series of JSON scan data, in ascending symbol order, a symbol given twice keeping
// its last series.
std::vector<Series> read_series(const Plan& plan, ScanData& data) {
  std::stable_sort(data.begin(), data.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  const auto kept = std::unique(data.rbegin(), data.rend(),
                                [](const auto& x, const auto& y) { return x.first == y.first; });
  data.erase(data.begin(), kept.base());
  std::vector<Series> out;
  for (const auto& [symbol, series] : data) {
    if (plan.members.count(symbol)) out.push_back({&symbol, &series, nullptr, {}, std::nullopt});
  }
  return out;
}

// The universe series of columnar data (entries already in ascending symbol order).
std::vector<Series> read_series(const Plan& plan, std::span<const ColumnEntry> entries) {
  std::vector<Series> out;
  out.reserve(entries.size());
  for (const ColumnEntry& e : entries) {
    if (plan.members.count(e.symbol)) {
      out.push_back({&e.symbol, &e.series.sides, &e, {}, std::nullopt});
    }
  }
  return out;
}

// Called after every time of a timeline walk with the time, the symbols (indices into the
// series) stepped at it, and every state.
using Observer = std::function<void(std::int64_t, std::span<const std::size_t>,
                                    std::span<const SymbolState* const>)>;

struct Replayed {
  ScanResult result;  // scanned, missing and stale; no matches yet
  std::vector<std::optional<SymbolState>> states;
};

// Aligned: the series are stepped together on their common timeline, with the reference close
// and the synthesised market cross-section of each time. A scan is aligned when it names a
// reference symbol, or when it reads sections and some series carries none of its own.
bool aligned_scan(const Plan& plan, const std::vector<Series>& series) {
  return plan.reference.has_value() ||
         (plan.needs_sections && std::any_of(series.begin(), series.end(), [](const Series& s) {
            return !s.series->sections.has_value();
          }));
}

// The feed check of every series, in symbol order: the first indicator whose feed a series
// does not supply.
Status<ScreenerError> check_feeds(const Plan& plan, const std::vector<Series>& series,
                                  bool aligned) {
  for (const Series& s : series) {
    FeedPresence supplied;
    supplied.reference = s.has_reference() || plan.reference.has_value();
    supplied.derivs = s.series->derivs.has_value();
    supplied.books = s.series->books.has_value();
    supplied.trades = s.series->trades.has_value();
    supplied.sections = s.series->sections.has_value() || aligned;
    if (auto st = check_requirements(plan, supplied); !st) return st;
  }
  return Ok{};
}

// Checks every series on the worker pool and, when `replay` is set, replays each one that
// passes right after its check, while its columns are still in cache. The failure reported is
// the one a serial scan meets first: the first series (in symbol order) failing its checks,
// else `feeds`, else the first state that cannot be built; no replay runs once any of them is
// known.
Status<ScreenerError> check_and_replay(const Plan& plan, std::vector<Series>& series,
                                       const Status<ScreenerError>& feeds, bool replay,
                                       std::vector<std::optional<SymbolState>>& states) {
  const std::size_t n = series.size();
  std::vector<std::optional<ScreenerError>> faults(n);
  std::vector<std::optional<ScreenerError>> unbuilt(replay ? n : 0);
  std::atomic<bool> failed{!feeds};
  parallel_for(n, pool_size(n), [&](std::size_t i) {
    Series& s = series[i];
    if (auto st = check(s); !st) {
      faults[i] = std::move(st.error());
      failed.store(true, std::memory_order_relaxed);
      return;
    }
    if (!replay || failed.load(std::memory_order_relaxed)) return;
    auto built = SymbolState::build(plan, s.size());
    if (!built) {
      unbuilt[i] = std::move(built.error());
      failed.store(true, std::memory_order_relaxed);
      return;
    }
    SymbolState& state = states[i].emplace(std::move(built.value()));
    if (candles_only(s)) {
      state.replay(candle_block(*s.columns()));
      return;
    }
    for (std::size_t bar = 0; bar < s.size(); ++bar) state.step(s.context(bar));
  });
  if (auto st = first_of(faults); !st) return st;
  if (!feeds) return feeds;
  return first_of(unbuilt);
}

// The aligned replay (and, with an observer, the walk of an independent one): every series
// stepped on the common timeline. With an observer but not aligned, the walk has no market
// cross-section or reference close, and steps every bar of a series whatever its times, so that
// each time can be decided as the whole market stands then; the states come out the same.
Status<ScreenerError> walk_timeline(const Plan& plan, const std::vector<Series>& series,
                                    bool aligned, const Observer* observer,
                                    std::vector<std::optional<SymbolState>>& states) {
  const std::size_t n = series.size();
  for (std::size_t i = 0; i < n; ++i) {
    auto built = SymbolState::build(plan, series[i].size());
    if (!built) return Err{std::move(built.error())};
    states[i].emplace(std::move(built.value()));
  }
  std::vector<const SymbolState*> views(n);
  for (std::size_t i = 0; i < n; ++i) views[i] = &*states[i];
  // The market cross-section is synthesised only in aligned mode, for a series without sections
  // of its own, when some indicator reads sections: nothing else looks at it, so breadth
  // settings cannot fail a scan that does not use them.
  const bool synthesise =
      aligned && plan.needs_sections &&
      std::any_of(series.begin(), series.end(),
                  [](const Series& s) { return !s.series->sections.has_value(); });
  std::vector<BreadthState> breadth;
  if (synthesise) breadth.reserve(n);
  for (std::size_t i = 0; i < n && synthesise; ++i) {
    auto b = BreadthState::make(plan.breadth);
    if (!b) return Err{std::move(b.error())};
    breadth.push_back(std::move(b.value()));
  }

  // The common timeline, walked through a queue of each symbol's next bar time: at time t the
  // symbols whose next bar is at t step; a symbol whose next bar is earlier than t has a time
  // that does not advance and is never stepped again. Times at which no symbol has a bar
  // change nothing, so only the queued times are visited.
  using Next = std::pair<std::int64_t, std::size_t>;  // (time of the next bar, symbol index)
  std::priority_queue<Next, std::vector<Next>, std::greater<>> queue;
  for (std::size_t i = 0; i < n; ++i) {
    if (series[i].size() != 0) queue.push({series[i].time(0), i});
  }
  std::vector<std::size_t> cursor(n, 0);
  std::vector<std::size_t> at_t;
  at_t.reserve(n);
  CrossSection market;
  market.members.reserve(n);
  while (!queue.empty()) {
    const std::int64_t t = queue.top().first;
    at_t.clear();
    while (!queue.empty() && queue.top().first == t) {
      at_t.push_back(queue.top().second);
      queue.pop();
    }
    std::sort(at_t.begin(), at_t.end());
    market.members.clear();
    market.timestamp = t;
    std::optional<double> reference_close;
    for (std::size_t i : at_t) {
      if (!aligned) break;
      const Candle bar = series[i].candle(cursor[i]);
      if (synthesise) {
        auto member = breadth[i].advance(bar);
        if (!member) return Err{std::move(member.error())};
        market.members.push_back(member.value());
      }
      if (plan.reference && *series[i].symbol == *plan.reference) reference_close = bar.close;
    }
    const bool market_ok =
        synthesise && !at_t.empty() && !indicators::validate_cross_section(market);
    for (std::size_t i : at_t) {
      const Series& s = series[i];
      StepContext ctx = s.context(cursor[i]);
      if (!s.reference) ctx.reference = reference_close;
      if (!s.series->sections && market_ok) ctx.section = &market;
      states[i]->step(ctx);
      if (++cursor[i] < s.size() && (!aligned || s.time(cursor[i]) > t)) {
        queue.push({s.time(cursor[i]), i});
      }
    }
    if (observer) (*observer)(t, at_t, views);
  }
  return Ok{};
}

// Checks and replays the series: independently on the worker pool, or on their common
// timeline (aligned, or with an observer). Scanned, missing and stale come with the states.
Result<Replayed, ScreenerError> run_replay(const Plan& plan, std::vector<Series>& series,
                                           const Observer* observer) {
  const bool aligned = aligned_scan(plan, series);
  const bool independent = !aligned && !observer;
  const Status<ScreenerError> feeds = check_feeds(plan, series, aligned);
  Replayed out;
  out.states.resize(series.size());
  if (auto st = check_and_replay(plan, series, feeds, independent, out.states); !st) {
    return Err{std::move(st.error())};
  }
  if (!independent) {
    if (auto st = walk_timeline(plan, series, aligned, observer, out.states); !st) {
      return Err{std::move(st.error())};
    }
  }

  ScanResult& r = out.result;
  r.scanned = series.size();
  std::unordered_set<std::string_view> present;
  for (const Series& s : series) present.insert(*s.symbol);
  for (const std::string& u : plan.universe) {
    if (!present.count(u)) r.missing.push_back(u);
  }
  if (aligned) {
    std::optional<std::int64_t> latest;
    for (const Series& s : series) {
      if (s.size() != 0 && (!latest || s.time(s.size() - 1) > *latest)) {
        latest = s.time(s.size() - 1);
      }
    }
    for (const Series& s : series) {
      if (s.size() != 0 && s.time(s.size() - 1) < *latest) r.stale.push_back(*s.symbol);
    }
  }
  return out;
}

std::vector<const std::string*> names_of(const std::vector<Series>& series) {
  std::vector<const std::string*> names;
  names.reserve(series.size());
  for (const Series& s : series) names.push_back(s.symbol);
  return names;
}

std::vector<const SymbolState*> views_of(const std::vector<std::optional<SymbolState>>& states) {
  std::vector<const SymbolState*> views;
  views.reserve(states.size());
  for (const auto& s : states) views.push_back(&*s);
  return views;
}

// Replays the series and decides the condition on the final states.
Result<ScanResult, ScreenerError> replay(const Plan& plan, std::vector<Series> series) {
  auto replayed = run_replay(plan, series, nullptr);
  if (!replayed) return Err{std::move(replayed.error())};
  ScanResult& r = replayed.value().result;
  ScanResult decided = finish(plan, names_of(series), views_of(replayed.value().states));
  r.matches = std::move(decided.matches);
  r.timeframe = std::move(decided.timeframe);
  return std::move(r);
}

// The explanation of a replay: the trace recorded while it runs, then the final states.
Result<std::string, ScreenerError> explain_replay(const Plan& plan, std::vector<Series> series,
                                                  const ExplainRequest& request) {
  const std::vector<const std::string*> names = names_of(series);
  std::vector<std::size_t> totals;
  totals.reserve(series.size());
  for (const Series& s : series) totals.push_back(s.size());
  Explainer explainer(plan, request, names, std::move(totals));
  const Observer observe = [&](std::int64_t t, std::span<const std::size_t> stepped,
                               std::span<const SymbolState* const> states) {
    explainer.observe(t, stepped, states);
  };
  auto replayed = run_replay(plan, series, request.trace ? &observe : nullptr);
  if (!replayed) return Err{std::move(replayed.error())};
  ScanResult& r = replayed.value().result;
  const std::vector<const SymbolState*> views = views_of(replayed.value().states);
  r.matches = decide(plan, names, views);
  return explainer.finish(views, r);
}

}  // namespace

Result<ScanResult, ScreenerError> ScreenerEngine::scan(ScanData data) const {
  if (auto st = validate(impl_->spec); !st) return Err{ScreenerError::bad_spec(st.error())};
  return replay(*impl_->plan, read_series(*impl_->plan, data));
}

Result<ScanResult, ScreenerError> ScreenerEngine::scan_columns(
    std::span<const ColumnEntry> entries) const {
  if (auto st = validate(impl_->spec); !st) return Err{ScreenerError::bad_spec(st.error())};
  return replay(*impl_->plan, read_series(*impl_->plan, entries));
}

Result<std::string, ScreenerError> ScreenerEngine::explain(const ExplainRequest& request) const {
  if (request.trace) {
    return Err{ScreenerError::bad_spec(
        "a per-bar trace needs whole histories: explain a scan over the data instead")};
  }
  const Plan& plan = *impl_->plan;
  std::vector<const std::string*> names;
  std::vector<const SymbolState*> states;
  std::vector<std::size_t> totals;
  for (const auto& [symbol, state] : impl_->live) {
    names.push_back(&symbol);
    states.push_back(&state);
    totals.push_back(state.bars());
  }
  const ScanResult r = evaluate();
  return Explainer(plan, request, names, std::move(totals)).finish(states, r);
}

Result<std::string, ScreenerError> ScreenerEngine::explain(const ExplainRequest& request,
                                                           ScanData data) const {
  if (auto st = validate(impl_->spec); !st) return Err{ScreenerError::bad_spec(st.error())};
  return explain_replay(*impl_->plan, read_series(*impl_->plan, data), request);
}

Result<std::string, ScreenerError> ScreenerEngine::explain_columns(
    const ExplainRequest& request, std::span<const ColumnEntry> entries) const {
  if (auto st = validate(impl_->spec); !st) return Err{ScreenerError::bad_spec(st.error())};
  return explain_replay(*impl_->plan, read_series(*impl_->plan, entries), request);
}

Status<ScreenerError> ScreenerEngine::feed_columns(const std::string& symbol,
                                                   const ColumnSeries& bars) {
  const SymbolSeries& s = bars.sides;
  auto feeds_of = [&](std::size_t i) {
    StepFeeds f;
    if (bars.reference) f.reference = (*bars.reference)[i];
    if (s.derivs) f.deriv = (*s.derivs)[i];
    if (s.books) f.orderbook = (*s.books)[i];
    if (s.trades) f.trades = (*s.trades)[i];
    if (s.sections) f.cross_section = (*s.sections)[i];
    return f;
  };
  const bool plain = !bars.reference && !s.derivs && !s.books && !s.trades && !s.sections;
  // Every step's feeds and times are checked before the first step, so that bad data changes
  // nothing.
  if (auto st = check_times(symbol, bars.time); !st) return st;
  if (!plain) {
    for (std::size_t i = 0; i < bars.size(); ++i) {
      if (auto st = check_step_feeds(symbol, feeds_of(i)); !st) return st;
    }
  }
  const StepFeeds none;
  for (std::size_t i = 0; i < bars.size(); ++i) {
    auto st = plain ? feed(symbol, bars.candle(i), none) : feed(symbol, bars.candle(i), feeds_of(i));
    if (!st) return st;
  }
  return Ok{};
}

}  // namespace quorva::screener
