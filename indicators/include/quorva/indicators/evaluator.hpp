// The streaming indicator interface. An evaluator advances by one step per update and yields one
// number or nothing; multi-line evaluators also publish named secondary values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>

#include "quorva/indicators/step_context.hpp"

namespace quorva::indicators {

// One named secondary value; the suffix is a static text ("upper", "signal").
struct Output {
  const char* suffix;
  double value;
};

// Whole candle columns for a batch run (the array API). A null column is absent: open, high and
// low default to the close, volume to 0, time to the row index. `out` holds `rows` lines of `n`
// values: line 0 receives the value, line 1 + j the j-th secondary output; a run writes every
// cell, NaN on the steps that yield nothing, so `out` need not be initialised.
struct ColumnBlock {
  std::size_t n = 0;
  const std::int64_t* time = nullptr;
  const double* open = nullptr;
  const double* high = nullptr;
  const double* low = nullptr;
  const double* close = nullptr;
  const double* volume = nullptr;
  double* out = nullptr;
  std::size_t rows = 1;

  Candle candle(std::size_t i) const {
    const double c = close[i];
    return {time ? time[i] : static_cast<std::int64_t>(i), open ? open[i] : c, high ? high[i] : c,
            low ? low[i] : c, c, volume ? volume[i] : 0.0};
  }

  // Row i: the value, then each line's output in order; a line without an output gets NaN.
  void store(std::size_t i, double v, std::span<const Output> outs) const {
    out[i] = v;
    std::size_t r = 1;
    for (; r < rows && r <= outs.size(); ++r) out[r * n + i] = outs[r - 1].value;
    for (; r < rows; ++r) out[r * n + i] = std::numeric_limits<double>::quiet_NaN();
  }

  // Row i of every line is NaN: the step yielded nothing.
  void store_none(std::size_t i) const {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    out[i] = nan;
    for (std::size_t r = 1; r < rows; ++r) out[r * n + i] = nan;
  }
};

class Evaluator {
 public:
  virtual ~Evaluator() = default;

  // Consumes the step's input; yields a value or nothing. Rejected input changes nothing.
  virtual std::optional<double> update(const StepContext& ctx) = 0;

  // The secondary values refreshed by the last update that yielded.
  virtual std::span<const Output> outputs() const { return {}; }

  // Steps after which the evaluator can first yield; constant for its life.
  virtual std::size_t warmup() const = 0;

  // Runs over whole candle columns in one call, exactly as one update per row would. Returns
  // false when the evaluator reads more than the candle and must be stepped row by row.
  virtual bool run_columns(const ColumnBlock& block) {
    (void)block;
    return false;
  }
};

using EvaluatorPtr = std::unique_ptr<Evaluator>;

}  // namespace quorva::indicators
