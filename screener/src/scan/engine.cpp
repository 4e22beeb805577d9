// The engine: the installed specification (compiled into a plan), the live store, the live
// step, "evaluate", and "scan" with its two replays: independent (symbols in parallel on a pool of
// worker threads) and aligned (all symbols stepped together along their common timeline, with the
// market cross-section synthesised at every time).
#include "quorva/screener/engine.hpp"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <map>
#include <queue>
#include <string_view>
#include <thread>
#include <unordered_set>

#include "feeds/check.hpp"
#include "quorva/screener/columns.hpp"
#include "quorva/indicators/registry.hpp"
#include "quorva/indicators/text.hpp"
#include "quorva/indicators/validate.hpp"
#include "scan/breadth_state.hpp"
#include "scan/evaluate.hpp"
#include "scan/explain.hpp"
#include "scan/plan.hpp"
#include "scan/symbol_state.hpp"

namespace quorva::screener {

using indicators::StepContext;

struct ScreenerEngine::Impl {
  ScanSpec spec;
  std::unique_ptr<Plan> plan;
  std::map<std::string, SymbolState> live;
  unsigned workers = 0;
};

namespace {

// The feed check of a step: every indicator held directly by a condition node or the rank must
// have its feed supplied.
std::optional<ScreenerError> check_requirements(const Plan& plan, const FeedPresence& supplied) {
  for (const Plan::FeedNeed& need : plan.direct_indicators) {
    if (!need.feed) return ScreenerError::unknown_indicator(need.name);
    if (!supplied.supplies(*need.feed)) {
      return ScreenerError::missing_feed(need.name,
                                         std::string(indicators::feed_label(*need.feed)));
    }
  }
  return std::nullopt;
}

// A validated series of a scan: its bars (records of a JSON series, or columns), its side
// lists and its reference closes.
struct Accepted {
  const std::string* symbol;
  const SymbolSeries* series;             // the side lists (and the candles of a JSON series)
  const ColumnSeries* columns = nullptr;  // the bars of a columnar series, else null
  std::vector<double> closes;             // the reference closes of a JSON series
  std::optional<std::span<const double>> reference;

  std::size_t size() const { return columns ? columns->size() : series->candles.size(); }
  Candle candle(std::size_t i) const { return columns ? columns->candle(i) : series->candles[i]; }
  std::int64_t time(std::size_t i) const {
    return columns ? columns->time[i] : series->candles[i].time;
  }
};

StepContext context(const Accepted& a, std::size_t i) {
  return step_context(a.candle(i), a.reference, *a.series, i);
}

// Whether a series is whole candle columns with no side feed: its replay can run each
// evaluator's batch loop over the columns.
bool candles_only(const Accepted& a) {
  const SymbolSeries& s = *a.series;
  return a.columns && !a.reference && !s.derivs && !s.books && !s.trades && !s.sections;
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

// The processors this thread may run on (its affinity mask), so that a process confined to
// fewer processors starts no more workers than it can run at once.
unsigned processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return static_cast<unsigned>(n);
  }
  return std::thread::hardware_concurrency();
}

unsigned pool_size(unsigned requested, std::size_t tasks) {
  unsigned n = requested != 0 ? requested : processors();
  if (n == 0) n = 1;
  return static_cast<unsigned>(std::min<std::size_t>(n, std::max<std::size_t>(tasks, 1)));
}

// Runs task(i) for every i < n on `workers` threads (the caller's thread is one of them). Each
// index is taken by exactly one thread; the first exception is rethrown on the caller's thread.
template <class Task>
void parallel_for(std::size_t n, unsigned workers, Task&& task) {
  if (workers <= 1 || n <= 1) {
    for (std::size_t i = 0; i < n; ++i) task(i);
    return;
  }
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::atomic<bool> failed{false};
  auto run = [&] {
    try {
      for (std::size_t i = next++; i < n && !failed.load(std::memory_order_relaxed); i = next++) {
        task(i);
      }
    } catch (...) {
      if (!failed.exchange(true)) failure = std::current_exception();
    }
  };
  // A worker that cannot be started (a thread or memory limit) is simply missing: the indices
  // are shared out among the workers that did start and the caller's thread.
  std::vector<std::thread> threads;
  try {
    threads.reserve(workers - 1);
    for (unsigned w = 1; w < workers; ++w) threads.emplace_back(run);
  } catch (...) {
  }
  run();
  for (std::thread& t : threads) t.join();
  if (failure) std::rethrow_exception(failure);
}

std::vector<std::string> sorted_symbols(ScanData& data);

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

void ScreenerEngine::set_workers(unsigned workers) { impl_->workers = workers; }

const Plan& ScreenerEngine::plan() const { return *impl_->plan; }

std::optional<ScreenerError> ScreenerEngine::validate_feeds(const std::string& symbol,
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
  if (auto e = check_requirements(plan, supplied)) return Err{std::move(*e)};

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
std::optional<ScreenerError> check_run(const Plan& plan,
                                       const std::map<std::string, SymbolState>& live,
                                       const std::string& symbol, std::size_t n, TimeAt time_at) {
  if (!plan.members.count(symbol)) return std::nullopt;
  std::optional<std::int64_t> before;
  const auto it = live.find(symbol);
  if (it != live.end() && it->second.length() > 0) before = it->second.candle(0).time;
  for (std::size_t i = 0; i < n; ++i) {
    const std::int64_t t = time_at(i);
    if (before && t < *before) {
      return ScreenerError::feed_error(
          fill("{}: candle {} of the batch has time {}, earlier than the previous candle time {}",
               {symbol, std::to_string(i), std::to_string(t), std::to_string(*before)}));
    }
    before = t;
  }
  return std::nullopt;
}

}  // namespace

std::optional<ScreenerError> ScreenerEngine::check_times(
    const std::string& symbol, std::span<const std::int64_t> times) const {
  return check_run(*impl_->plan, impl_->live, symbol, times.size(),
                   [&](std::size_t i) { return times[i]; });
}

std::optional<ScreenerError> ScreenerEngine::check_times(const std::string& symbol,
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

Result<ScanResult, ScreenerError> ScreenerEngine::scan(ScanData data) const {
  const std::vector<std::string> symbols = sorted_symbols(data);
  return scan(symbols, [&](std::size_t i) -> Result<SymbolSeries, ScreenerError> {
    return std::move(data[i].second);
  });
}

namespace {

// Called after every time of a timeline walk with the time, the symbols (indices into the
// accepted list) stepped at it, and every state.
using Observer = std::function<void(std::int64_t, std::span<const std::size_t>,
                                    std::span<const SymbolState* const>)>;

struct Replayed {
  ScanResult result;  // scanned, missing and stale; no matches yet
  std::vector<std::optional<SymbolState>> states;
};

// Replays the accepted series: independently on the worker pool, or aligned on their common
// timeline. With an observer, an independent replay walks the timeline too (without the market
// cross-section or the reference close of aligned mode, and stepping every bar of a series
// whatever its times), so that each time can be decided as the whole market stands then; the
// states come out the same.
Result<Replayed, ScreenerError> run_replay(const Plan& plan, unsigned workers,
                                           const std::vector<Accepted>& accepted,
                                           const Observer* observer) {
  Replayed out;
  ScanResult& r = out.result;
  r.scanned = accepted.size();
  {
    std::unordered_set<std::string_view> present;
    for (const Accepted& a : accepted) present.insert(*a.symbol);
    for (const std::string& u : plan.universe) {
      if (!present.count(u)) r.missing.push_back(u);
    }
  }

  const bool aligned =
      plan.reference.has_value() ||
      (plan.needs_sections && std::any_of(accepted.begin(), accepted.end(), [](const Accepted& a) {
         return !a.series->sections.has_value();
       }));

  for (const Accepted& a : accepted) {
    FeedPresence supplied;
    supplied.reference = a.reference.has_value() || plan.reference.has_value();
    supplied.derivs = a.series->derivs.has_value();
    supplied.books = a.series->books.has_value();
    supplied.trades = a.series->trades.has_value();
    supplied.sections = a.series->sections.has_value() || aligned;
    if (auto e = check_requirements(plan, supplied)) return Err{std::move(*e)};
  }

  const std::size_t n = accepted.size();
  std::vector<std::optional<SymbolState>>& states = out.states;
  states.resize(n);

  if (!aligned && !observer) {
    std::vector<std::optional<ScreenerError>> errors(n);
    parallel_for(n, pool_size(workers, n), [&](std::size_t i) {
      const Accepted& a = accepted[i];
      auto built = SymbolState::build(plan, a.size());
      if (!built) {
        errors[i] = std::move(built.error());
        return;
      }
      SymbolState& s = states[i].emplace(std::move(built.value()));
      if (candles_only(a)) {
        s.replay(candle_block(*a.columns));
        return;
      }
      for (std::size_t bar = 0; bar < a.size(); ++bar) s.step(context(a, bar));
    });
    for (auto& e : errors) {
      if (e) return Err{std::move(*e)};
    }
  } else {
    for (std::size_t i = 0; i < n; ++i) {
      auto built = SymbolState::build(plan, accepted[i].size());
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
        std::any_of(accepted.begin(), accepted.end(),
                    [](const Accepted& a) { return !a.series->sections.has_value(); });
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
      if (accepted[i].size() != 0) queue.push({accepted[i].time(0), i});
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
        const Candle& bar = accepted[i].candle(cursor[i]);
        if (synthesise) {
          auto member = breadth[i].advance(bar);
          if (!member) return Err{std::move(member.error())};
          market.members.push_back(member.value());
        }
        if (plan.reference && *accepted[i].symbol == *plan.reference) reference_close = bar.close;
      }
      const bool market_ok =
          synthesise && !at_t.empty() && !indicators::validate_cross_section(market);
      for (std::size_t i : at_t) {
        StepContext ctx = context(accepted[i], cursor[i]);
        if (!accepted[i].reference) ctx.reference = reference_close;
        if (!accepted[i].series->sections && market_ok) ctx.section = &market;
        states[i]->step(ctx);
        const Accepted& a = accepted[i];
        if (++cursor[i] < a.size() && (!aligned || a.time(cursor[i]) > t)) {
          queue.push({a.time(cursor[i]), i});
        }
      }
      if (observer) (*observer)(t, at_t, views);
    }

    std::optional<std::int64_t> latest;
    for (const Accepted& a : accepted) {
      if (a.size() == 0) continue;
      const std::int64_t last = a.time(a.size() - 1);
      if (!latest || last > *latest) latest = last;
    }
    for (const Accepted& a : accepted) {
      if (aligned && a.size() != 0 && a.time(a.size() - 1) < *latest) {
        r.stale.push_back(*a.symbol);
      }
    }
  }
  return out;
}

std::vector<const std::string*> names_of(const std::vector<Accepted>& accepted) {
  std::vector<const std::string*> names;
  names.reserve(accepted.size());
  for (const Accepted& a : accepted) names.push_back(a.symbol);
  return names;
}

std::vector<const SymbolState*> views_of(const std::vector<std::optional<SymbolState>>& states) {
  std::vector<const SymbolState*> views;
  views.reserve(states.size());
  for (const auto& s : states) views.push_back(&*s);
  return views;
}

// Replays the accepted series and decides the condition on the final states.
Result<ScanResult, ScreenerError> replay(const Plan& plan, unsigned workers,
                                         const std::vector<Accepted>& accepted) {
  auto replayed = run_replay(plan, workers, accepted, nullptr);
  if (!replayed) return Err{std::move(replayed.error())};
  ScanResult& r = replayed.value().result;
  const std::size_t n = accepted.size();
  std::vector<std::optional<SymbolState>>& states = replayed.value().states;
  std::vector<const std::string*> names;
  std::vector<const SymbolState*> views;
  names.reserve(n);
  views.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    names.push_back(accepted[i].symbol);
    views.push_back(&*states[i]);
  }
  ScanResult decided = finish(plan, names, views);
  r.matches = std::move(decided.matches);
  r.timeframe = std::move(decided.timeframe);
  return std::move(r);
}

// The explanation of a replay: the trace recorded while it runs, then the final states.
Result<std::string, ScreenerError> explain_replay(const Plan& plan, unsigned workers,
                                                  const std::vector<Accepted>& accepted,
                                                  const ExplainRequest& request) {
  const std::vector<const std::string*> names = names_of(accepted);
  std::vector<std::size_t> totals;
  totals.reserve(accepted.size());
  for (const Accepted& a : accepted) totals.push_back(a.size());
  Explainer explainer(plan, request, names, std::move(totals));
  const Observer observe = [&](std::int64_t t, std::span<const std::size_t> stepped,
                               std::span<const SymbolState* const> states) {
    explainer.observe(t, stepped, states);
  };
  auto replayed = run_replay(plan, workers, accepted, request.trace ? &observe : nullptr);
  if (!replayed) return Err{std::move(replayed.error())};
  ScanResult& r = replayed.value().result;
  const std::vector<const SymbolState*> views = views_of(replayed.value().states);
  r.matches = decide(plan, names, views);
  return explainer.finish(views, r);
}


}  // namespace

namespace {

// Reads and checks the universe symbols among `symbols` (ascending), each in turn, and hands the
// accepted series to `then`.
template <class Then>
auto accept_series(const Plan& plan, const std::vector<std::string>& symbols,
                   const SeriesReader& read, Then then)
    -> decltype(then(std::declval<const std::vector<Accepted>&>())) {
  std::vector<SymbolSeries> series;
  series.reserve(symbols.size());  // never reallocates: `accepted` points into it
  std::vector<Accepted> accepted;
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    if (!plan.members.count(symbols[i])) continue;
    auto one = read(i);
    if (!one) return Err{std::move(one.error())};
    series.push_back(std::move(one.value()));
    auto closes = check_series(symbols[i], series.back());
    if (!closes) return Err{std::move(closes.error())};
    Accepted& a = accepted.emplace_back(Accepted{&symbols[i], &series.back(), nullptr,
                                                 std::move(closes.value()), std::nullopt});
    if (series.back().reference) a.reference = std::span<const double>(a.closes);
  }
  return then(accepted);
}

template <class Then>
auto accept_columns(const Plan& plan, std::span<const ColumnEntry> entries, Then then)
    -> decltype(then(std::declval<const std::vector<Accepted>&>())) {
  std::vector<Accepted> accepted;
  accepted.reserve(entries.size());
  for (const ColumnEntry& e : entries) {
    if (!plan.members.count(e.symbol)) continue;
    if (e.fault) return Err{*e.fault};
    const ColumnSeries& c = e.series;
    std::optional<std::size_t> reference;
    if (c.reference) reference = c.reference->size();
    if (auto bad = check_sides(e.symbol, c.sides, c.size(), reference)) return Err{std::move(*bad)};
    accepted.push_back(Accepted{&e.symbol, &c.sides, &c, {}, c.reference});
  }
  return then(accepted);
}

// The symbols of scan data in ascending order, a symbol given twice keeping its last series.
std::vector<std::string> sorted_symbols(ScanData& data) {
  std::stable_sort(data.begin(), data.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  const auto kept = std::unique(data.rbegin(), data.rend(),
                                [](const auto& x, const auto& y) { return x.first == y.first; });
  data.erase(data.begin(), kept.base());
  std::vector<std::string> symbols;
  symbols.reserve(data.size());
  for (const auto& entry : data) symbols.push_back(entry.first);
  return symbols;
}

}  // namespace

Result<ScanResult, ScreenerError> ScreenerEngine::scan(const std::vector<std::string>& symbols,
                                                       const SeriesReader& read) const {
  if (auto message = validate(impl_->spec)) return Err{ScreenerError::bad_spec(*message)};
  const Plan& plan = *impl_->plan;
  return accept_series(plan, symbols, read, [&](const std::vector<Accepted>& accepted) {
    return replay(plan, impl_->workers, accepted);
  });
}

Result<ScanResult, ScreenerError> ScreenerEngine::scan_columns(
    std::span<const ColumnEntry> entries) const {
  if (auto message = validate(impl_->spec)) return Err{ScreenerError::bad_spec(*message)};
  const Plan& plan = *impl_->plan;
  return accept_columns(plan, entries, [&](const std::vector<Accepted>& accepted) {
    return replay(plan, impl_->workers, accepted);
  });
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
  if (auto message = validate(impl_->spec)) return Err{ScreenerError::bad_spec(*message)};
  const Plan& plan = *impl_->plan;
  const std::vector<std::string> symbols = sorted_symbols(data);
  return accept_series(
      plan, symbols,
      [&](std::size_t i) -> Result<SymbolSeries, ScreenerError> {
        return std::move(data[i].second);
      },
      [&](const std::vector<Accepted>& accepted) {
        return explain_replay(plan, impl_->workers, accepted, request);
      });
}

Result<std::string, ScreenerError> ScreenerEngine::explain_columns(
    const ExplainRequest& request, std::span<const ColumnEntry> entries) const {
  if (auto message = validate(impl_->spec)) return Err{ScreenerError::bad_spec(*message)};
  const Plan& plan = *impl_->plan;
  return accept_columns(plan, entries, [&](const std::vector<Accepted>& accepted) {
    return explain_replay(plan, impl_->workers, accepted, request);
  });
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
  if (auto e = check_times(symbol, bars.time)) return Err{std::move(*e)};
  if (!plain) {
    for (std::size_t i = 0; i < bars.size(); ++i) {
      if (auto e = check_step_feeds(symbol, feeds_of(i))) return Err{std::move(*e)};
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
