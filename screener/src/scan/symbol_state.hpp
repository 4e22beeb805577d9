// The per-symbol state: the symbol's evaluators, one per distinct indicator key, and a bounded,
// newest-first history of bar records. A record is the bar's candle and one value slot per
// indicator label the specification reads; NaN marks a slot that got no value at that bar (every
// evaluation rule treats a NaN value exactly as a missing one).
#pragma once

#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "quorva/indicators/evaluator.hpp"
#include "quorva/indicators/result.hpp"
#include "quorva/screener/error.hpp"
#include "quorva/screener/feeds.hpp"
#include "scan/plan.hpp"

namespace quorva::screener {

// The step of bar `i` of a series: its candle, the reference close when the series has one, and
// the side feeds the series carries.
indicators::StepContext step_context(const Candle& candle,
                                     const std::optional<std::span<const double>>& reference,
                                     const SymbolSeries& sides, std::size_t i);

class SymbolState {
 public:
  // Builds the evaluators in first-use order; a registry failure is UnknownIndicator
  // ("Sma(0): invalid parameters for indicator Sma: ..."). `bars_hint` sizes the history up
  // front when the number of bars to come is known.
  static Result<SymbolState, ScreenerError> build(const Plan& plan, std::size_t bars_hint = 0);

  // Advances every evaluator by one step and records the bar. Never fails.
  void step(const indicators::StepContext& ctx);

  // Replays whole candle columns on a fresh state whose bars carry no side feeds: each
  // evaluator's batch loop runs over the columns in turn (evaluators share nothing, so their
  // order does not matter), and only the bars the history keeps are recorded. The same bits as
  // one `step` per row; an evaluator without a batch loop, or with secondary outputs the
  // specification reads, is stepped row by row. `candles.out` and `rows` are not read.
  void replay(const indicators::ColumnBlock& candles);

  // Ready once it has stepped at least once and as often as its largest warmup; a state that
  // never stepped is not ready, even when nothing warms up.
  bool ready() const { return bars_ > 0 && bars_ >= warmup_; }
  std::size_t bars() const { return bars_; }
  std::size_t warmup() const { return warmup_; }

  // The warmup of the i-th evaluator of the plan, and the side feeds the latest step carried.
  std::size_t warmup_of(std::size_t i) const { return entries_[i].evaluator->warmup(); }
  const FeedPresence& last_feeds() const { return fed_; }

  // Records held; position 0 is the latest bar.
  std::size_t length() const { return len_; }
  const Candle& candle(std::size_t k) const { return candles_[at(k)]; }
  // The value in `slot` at position k; NaN when absent.
  double value(std::size_t k, int slot) const {
    return values_[at(k) * slots_ + static_cast<std::size_t>(slot)];
  }

 private:
  friend class StateCodec;  // the byte form of a final state (the records a decision reads)

  // Where one evaluator's values go; the suffix -> slot mapping of its outputs is resolved on
  // its first yield, since `outputs()` publishes a fixed list of static suffix texts.
  struct Entry {
    indicators::EvaluatorPtr evaluator;
    const EvaluatorDef* def = nullptr;
    std::vector<const char*> suffixes;
    std::vector<int> out_slots;
  };

  std::size_t at(std::size_t k) const { return head_ >= k ? head_ - k : head_ + ring_ - k; }
  void grow();
  static void resolve(Entry& e, std::span<const indicators::Output> outs);
  // Stores a value the entry's evaluator yielded, and its secondary outputs, into `rec`.
  static void store(Entry& e, double v, double* rec);
  // Makes room for a new latest record, filled with absent values; returns it.
  double* push(const Candle& candle);

  std::vector<Entry> entries_;
  std::size_t slots_ = 0;
  std::size_t capacity_ = 2;  // records the specification needs
  std::size_t ring_ = 0;      // records allocated (grows up to capacity_)
  std::size_t head_ = 0;      // index of the latest record
  std::size_t len_ = 0;
  std::vector<Candle> candles_;
  std::vector<double> values_;
  std::size_t warmup_ = 0;
  std::size_t bars_ = 0;
  FeedPresence fed_;
};

}  // namespace quorva::screener
