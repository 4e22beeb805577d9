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
#include "quorva/indicators/validate.hpp"
#include "scan/breadth_state.hpp"
#include "scan/evaluate.hpp"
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
  const SymbolSeries& s = *a.series;
  StepContext ctx;
  ctx.candle = a.candle(i);
  if (a.reference) ctx.reference = (*a.reference)[i];
  if (s.derivs) ctx.deriv = &(*s.derivs)[i];
  if (s.books) ctx.book = &(*s.books)[i];
  if (s.trades) ctx.trades = (*s.trades)[i];
  if (s.sections) ctx.section = &(*s.sections)[i];
  return ctx;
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
  std::vector<std::thread> threads;
  threads.reserve(workers - 1);
  for (unsigned w = 1; w < workers; ++w) threads.emplace_back(run);
  run();
  for (std::thread& t : threads) t.join();
  if (failure) std::rethrow_exception(failure);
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
  std::stable_sort(data.begin(), data.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  // A symbol given twice keeps its last series.
  const auto kept = std::unique(data.rbegin(), data.rend(),
                                [](const auto& x, const auto& y) { return x.first == y.first; });
  data.erase(data.begin(), kept.base());
  std::vector<std::string> symbols;
  symbols.reserve(data.size());
  for (const auto& entry : data) symbols.push_back(entry.first);
  return scan(symbols, [&](std::size_t i) -> Result<SymbolSeries, ScreenerError> {
    return std::move(data[i].second);
  });
}

namespace {

// Replays the accepted series (independently on the worker pool, or aligned on their common
// timeline) and decides the condition on the final states.
Result<ScanResult, ScreenerError> replay(const Plan& plan, unsigned workers,
                                         const std::vector<Accepted>& accepted) {
  ScanResult r;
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
  std::vector<std::optional<SymbolState>> states(n);

  if (!aligned) {
    std::vector<std::optional<ScreenerError>> errors(n);
    parallel_for(n, pool_size(workers, n), [&](std::size_t i) {
      const Accepted& a = accepted[i];
      auto built = SymbolState::build(plan, a.size());
      if (!built) {
        errors[i] = std::move(built.error());
        return;
      }
      SymbolState& s = states[i].emplace(std::move(built.value()));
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
    std::vector<BreadthState> breadth;
    breadth.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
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
        const Candle& bar = accepted[i].candle(cursor[i]);
        auto member = breadth[i].advance(bar);
        if (!member) return Err{std::move(member.error())};
        market.members.push_back(member.value());
        if (plan.reference && *accepted[i].symbol == *plan.reference) reference_close = bar.close;
      }
      const bool market_ok = !at_t.empty() && !indicators::validate_cross_section(market);
      for (std::size_t i : at_t) {
        StepContext ctx = context(accepted[i], cursor[i]);
        if (!accepted[i].reference) ctx.reference = reference_close;
        if (!accepted[i].series->sections && market_ok) ctx.section = &market;
        states[i]->step(ctx);
        const Accepted& a = accepted[i];
        if (++cursor[i] < a.size() && a.time(cursor[i]) > t) queue.push({a.time(cursor[i]), i});
      }
    }

    std::optional<std::int64_t> latest;
    for (const Accepted& a : accepted) {
      if (a.size() == 0) continue;
      const std::int64_t last = a.time(a.size() - 1);
      if (!latest || last > *latest) latest = last;
    }
    for (const Accepted& a : accepted) {
      if (a.size() != 0 && a.time(a.size() - 1) < *latest) {
        r.stale.push_back(*a.symbol);
      }
    }
  }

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
  return r;
}


}  // namespace

Result<ScanResult, ScreenerError> ScreenerEngine::scan(const std::vector<std::string>& symbols,
                                                       const SeriesReader& read) const {
  if (auto message = validate(impl_->spec)) return Err{ScreenerError::bad_spec(*message)};
  const Plan& plan = *impl_->plan;

  // Universe symbols only, ascending, each read and checked in turn.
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
  return replay(plan, impl_->workers, accepted);
}

Result<ScanResult, ScreenerError> ScreenerEngine::scan_columns(
    std::span<const ColumnEntry> entries) const {
  if (auto message = validate(impl_->spec)) return Err{ScreenerError::bad_spec(*message)};
  const Plan& plan = *impl_->plan;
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
  return replay(plan, impl_->workers, accepted);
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
  // Every step's feeds are checked before the first step, so that bad data changes nothing.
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
