#include "scan/symbol_state.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

#include "quorva/indicators/registry.hpp"
#include "quorva/indicators/text.hpp"

namespace quorva::screener {

namespace {

constexpr double kAbsent = std::numeric_limits<double>::quiet_NaN();
// Histories start this large (or at the needed depth, when smaller) and double on demand, so a
// specification that looks far back costs memory only for the bars actually seen.
constexpr std::size_t kInitialRecords = 256;

}  // namespace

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
  s.head_ = s.ring_ - 1;
  return s;
}

void SymbolState::grow() {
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

void SymbolState::step(const indicators::StepContext& ctx) {
  if (len_ == ring_ && ring_ < capacity_) grow();
  head_ = head_ + 1 == ring_ ? 0 : head_ + 1;
  if (len_ < ring_) ++len_;
  candles_[head_] = ctx.candle;
  double* rec = values_.data() + head_ * slots_;
  std::fill_n(rec, slots_, kAbsent);

  for (Entry& e : entries_) {
    const std::optional<double> v = e.evaluator->update(ctx);
    if (!v) continue;
    if (e.def->slot >= 0) rec[e.def->slot] = *v;
    if (e.def->fields.empty()) continue;
    const std::span<const indicators::Output> outs = e.evaluator->outputs();
    bool same = outs.size() == e.suffixes.size();
    for (std::size_t i = 0; same && i < outs.size(); ++i) same = outs[i].suffix == e.suffixes[i];
    if (!same) resolve(e, outs);
    for (std::size_t i = 0; i < outs.size(); ++i) {
      if (e.out_slots[i] >= 0) rec[e.out_slots[i]] = outs[i].value;
    }
  }
  fed_.reference = ctx.reference.has_value();
  fed_.derivs = ctx.deriv != nullptr;
  fed_.books = ctx.book != nullptr;
  fed_.trades = !ctx.trades.empty();
  fed_.sections = ctx.section != nullptr;
  ++bars_;
}

}  // namespace quorva::screener
