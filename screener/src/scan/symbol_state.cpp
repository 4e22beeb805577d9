/*
 * Keeps one symbol's recent bars and indicator values in a ring of records, each a candle plus one
 * double per slot, holding at most the plan's capacity. build() makes the evaluators and a small
 * first ring. step() pushes one record, runs every evaluator on that bar and stores what they
 * return, while replay() does the same for a whole column block and batches evaluators where it
 * can. push() grows the ring by doubling until it reaches capacity, and after that overwrites the
 * oldest record. Slots that no evaluator fills for a bar stay NaN.
 */
#include "scan/symbol_state.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

#include "quorva/indicators/registry.hpp"
#include "quorva/indicators/text.hpp"

namespace quorva::screener {

// Builds bar i's context: the candle, plus that bar's reference, derivative, book, trades and
// section when the series has them. The pointers refer into `sides`.
indicators::StepContext step_context(const Candle& candle,
                                     const std::optional<std::span<const double>>& reference,
                                     const SymbolSeries& sides, std::size_t i) {
  indicators::StepContext ctx;
  ctx.candle = candle;
  if (reference) ctx.reference = (*reference)[i];
  if (sides.derivs) ctx.deriv = &(*sides.derivs)[i];
  if (sides.books) ctx.book = &(*sides.books)[i];
  if (sides.trades) ctx.trades = (*sides.trades)[i];
  if (sides.sections) ctx.section = &(*sides.sections)[i];
  return ctx;
}

namespace {

constexpr double kAbsent = std::numeric_limits<double>::quiet_NaN();
// Histories start this large (or at the needed depth, when smaller) and double on demand, so a
// specification that looks far back costs memory only for the bars actually seen.
constexpr std::size_t kInitialRecords = 256;

}  // namespace

// Fails at the first evaluator that cannot be built; warmup is the largest of all the evaluators'
// warmups. The first ring is min(capacity, max(hint, 256)), cut down to the hint when one is
// given. For example, capacity 1000 with hint 50 gives 50, hint 0 gives 256, and capacity 0 gives
// a ring of one.
Result<SymbolState, ScreenerError> SymbolState::build(const Plan& plan, std::size_t bars_hint) {
  SymbolState s;
  s.slots_ = plan.slots;
  s.capacity_ = plan.capacity;
  s.entries_.reserve(plan.evaluators.size());
  for (const EvaluatorDef& def : plan.evaluators) {
    auto built = indicators::build_evaluator(def.name, def.params);
    if (!built) {
      return Err{
          ScreenerError::unknown_indicator(fill("{}: {}", {def.key, built.error().display()}))};
    }
    s.warmup_ = std::max(s.warmup_, built.value()->warmup());
    Entry e;
    e.evaluator = std::move(built.value());
    e.def = &def;
    s.entries_.push_back(std::move(e));
  }
  std::size_t first = std::min(s.capacity_, std::max(bars_hint, kInitialRecords));
  if (bars_hint > 0) first = std::min(first, bars_hint);
  s.ring_ = std::max<std::size_t>(first, 1);
  s.candles_.resize(s.ring_);
  s.values_.assign(s.ring_ * s.slots_, kAbsent);
  // With head_ at the last position, the first push lands at 0.
  s.head_ = s.ring_ - 1;
  return s;
}

void SymbolState::grow() {
  // Doubles the ring unless doubling would pass capacity, in which case it takes capacity. For
  // example, ring 256 with capacity 400 gives 400, since 144 < 256.
  const std::size_t bigger = capacity_ - ring_ < ring_ ? capacity_ : 2 * ring_;
  std::vector<Candle> candles(bigger);
  std::vector<double> values(bigger * slots_, kAbsent);
  // Oldest first into positions 0..len-1, so the latest lands at len-1.
  for (std::size_t i = 0; i < len_; ++i) {
    const std::size_t from = at(len_ - 1 - i);
    candles[i] = candles_[from];
    std::copy_n(values_.begin() + static_cast<std::ptrdiff_t>(from * slots_), slots_,
                values.begin() + static_cast<std::ptrdiff_t>(i * slots_));
  }
  candles_ = std::move(candles);
  values_ = std::move(values);
  ring_ = bigger;
  head_ = len_ == 0 ? ring_ - 1 : len_ - 1;
}

// Maps each output to the slot its definition gives that suffix, or -1 where none does. The
// suffixes are cached so store() can tell when the evaluator's output list changes.
void SymbolState::resolve(Entry& e, std::span<const indicators::Output> outs) {
  e.suffixes.resize(outs.size());
  e.out_slots.assign(outs.size(), -1);
  for (std::size_t i = 0; i < outs.size(); ++i) {
    e.suffixes[i] = outs[i].suffix;
    for (const auto& [suffix, slot] : e.def->fields) {
      if (suffix == outs[i].suffix) e.out_slots[i] = slot;
    }
  }
}

double* SymbolState::push(const Candle& candle) {
  // Grows only when the ring is full and below capacity. At capacity the head wraps around,
  // overwriting the oldest record, and len_ stays the same.
  if (len_ == ring_ && ring_ < capacity_) grow();
  head_ = head_ + 1 == ring_ ? 0 : head_ + 1;
  if (len_ < ring_) ++len_;
  candles_[head_] = candle;
  double* rec = values_.data() + head_ * slots_;
  std::fill_n(rec, slots_, kAbsent);
  return rec;
}

void SymbolState::store(Entry& e, double v, double* rec) {
  if (e.def->slot >= 0) rec[e.def->slot] = v;
  if (e.def->fields.empty()) return;
  const std::span<const indicators::Output> outs = e.evaluator->outputs();
  // Re-resolves only when the outputs' suffixes differ from the cached ones, so an evaluator whose
  // outputs stay the same pays for the lookup once.
  bool same = outs.size() == e.suffixes.size();
  for (std::size_t i = 0; same && i < outs.size(); ++i) same = outs[i].suffix == e.suffixes[i];
  if (!same) resolve(e, outs);
  for (std::size_t i = 0; i < outs.size(); ++i) {
    if (e.out_slots[i] >= 0) rec[e.out_slots[i]] = outs[i].value;
  }
}

void SymbolState::step(const indicators::StepContext& ctx) {
  double* rec = push(ctx.candle);
  for (Entry& e : entries_) {
    const std::optional<double> v = e.evaluator->update(ctx);
    if (v) store(e, *v, rec);
  }
  // fed_ describes only the latest bar's context.
  fed_.reference = ctx.reference.has_value();
  fed_.derivs = ctx.deriv != nullptr;
  fed_.books = ctx.book != nullptr;
  fed_.trades = !ctx.trades.empty();
  fed_.sections = ctx.section != nullptr;
  ++bars_;
}

void SymbolState::replay(const indicators::ColumnBlock& candles) {
  const std::size_t n = candles.n;
  if (n == 0) return;
  // Only the last `kept` bars are recorded; the evaluators run over the bars before them in
  // chunks written to one scratch line (one allocation per symbol, none per bar).
  constexpr std::size_t kChunk = 1024;
  // Kept bars are pushed first so their records exist, all NaN, before the evaluators write into
  // them.
  const std::size_t kept = std::min(n, capacity_);
  const std::size_t first_kept = n - kept;
  for (std::size_t i = first_kept; i < n; ++i) push(candles.candle(i));
  bars_ += n;
  // The record of bar i (first_kept <= i < n).
  auto record = [&](std::size_t i) { return values_.data() + at(n - 1 - i) * slots_; };

  // Large enough for one chunk or for the whole kept block.
  std::vector<double> scratch(std::max(kChunk, kept));
  auto block = [&](std::size_t from, std::size_t count) {
    indicators::ColumnBlock b = candles;
    b.n = count;
    b.time = candles.time ? candles.time + from : nullptr;
    b.open = candles.open ? candles.open + from : nullptr;
    b.high = candles.high ? candles.high + from : nullptr;
    b.low = candles.low ? candles.low + from : nullptr;
    b.close = candles.close + from;
    b.volume = candles.volume ? candles.volume + from : nullptr;
    b.out = scratch.data();
    b.rows = 1;
    return b;
  };

  for (Entry& e : entries_) {
    // Batching is tried only for evaluators without named fields. Values for bars before
    // first_kept land in scratch and are discarded.
    bool batch = e.def->fields.empty();
    for (std::size_t from = 0; batch && from < first_kept; from += kChunk) {
      const bool ran = e.evaluator->run_columns(block(from, std::min(kChunk, first_kept - from)));
      if (from == 0 && !ran) batch = false;  // untouched: stepped row by row below
    }
    if (batch && e.evaluator->run_columns(block(first_kept, kept))) {
      if (e.def->slot >= 0) {
        for (std::size_t i = first_kept; i < n; ++i) {
          record(i)[e.def->slot] = scratch[i - first_kept];
        }
      }
      continue;
    }
    // Only reached with nothing run yet: without a batch loop the first call above failed.
    indicators::StepContext ctx;
    // Row by row, the context carries only the candle. Every bar runs so the evaluator builds up
    // its state, but only kept bars are stored.
    for (std::size_t i = 0; i < n; ++i) {
      ctx.candle = candles.candle(i);
      const std::optional<double> v = e.evaluator->update(ctx);
      if (v && i >= first_kept) store(e, *v, record(i));
    }
  }
}

}  // namespace quorva::screener
