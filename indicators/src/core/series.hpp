// Bases that own input acceptance, so that an indicator only computes: a close-series evaluator
// never sees a non-finite close, a bar evaluator never sees a bar that breaks the candle rules.
// Both dispatch to the derived class's `step` without a further virtual call.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>

#include "quorva/indicators/errors.hpp"
#include "quorva/indicators/evaluator.hpp"
#include "quorva/indicators/registry.hpp"
#include "quorva/indicators/validate.hpp"
#include "core/column_checks.hpp"

namespace quorva::indicators {

// Writes a yielded value and the secondary outputs of row i into a column block (the outputs are
// read without a virtual call, and not at all when the block has the value line alone).
template <class Derived>
inline void store_row(const Derived& d, const ColumnBlock& b, std::size_t i, double v) {
  b.store(i, v, b.rows == 1 ? std::span<const Output>{} : d.Derived::outputs());
}

// Runs `loop(state)` over a batch on a local copy of the evaluator's state when the type allows
// it. A local whose address never escapes lives in registers: the compiler need not assume that
// every write to the output column may have changed a running sum, and reload it on every row.
template <class Derived, class Loop>
inline void run_on_local(Derived& d, Loop&& loop) {
  if constexpr (std::is_move_constructible_v<Derived> && std::is_move_assignable_v<Derived>) {
    Derived local(std::move(d));
    loop(local);
    d = std::move(local);
  } else {
    loop(d);
  }
}

// An evaluator may also provide `void run_finite(const ColumnBlock&, std::size_t from,
// std::size_t to)`: the steps of rows [from, to), whose closes are all finite (checked here),
// writing every cell of those rows and leaving the state exactly where stepping them one at a
// time leaves it. Batch runs go in chunks of kChunk rows: each chunk is checked, then run by
// that loop when every row passes and row by row otherwise, while its rows are in cache
// (passing chunks are joined up to run_rows<Derived>() rows per call).
template <class Derived>
concept HasFiniteRun = requires(Derived& d, const ColumnBlock& b, std::size_t i) {
  d.run_finite(b, i, i);
};

// An evaluator may also provide `void run_valid(const ColumnBlock&, std::size_t from,
// std::size_t to)`: the same for rows that all pass the candle rules.
template <class Derived>
concept HasValidRun = requires(Derived& d, const ColumnBlock& b, std::size_t i) {
  d.run_valid(b, i, i);
};

inline constexpr std::size_t kChunk = 2048;

// The number of lines a block run writes: Derived::kLines where declared, else the value alone.
// A block with more lines than that is run row by row.
template <class Derived>
constexpr std::size_t block_lines() {
  if constexpr (requires { Derived::kLines; }) {
    return Derived::kLines;
  } else {
    return 1;
  }
}

// The most rows one run_finite / run_valid call takes: Derived::kRunRows where declared (a
// whole number of chunks, for loops whose start-up cost is spread over a long run), else one
// chunk. Consecutive chunks that pass their checks go to one call up to that many rows.
template <class Derived>
constexpr std::size_t run_rows() {
  if constexpr (requires { Derived::kRunRows; }) {
    return Derived::kRunRows;
  } else {
    return kChunk;
  }
}

// The end of the run of accepted rows that starts at `s` (whose first chunk, [s, e), passed):
// further chunks are checked and joined while they pass, up to `limit` rows in all.
template <class Check>
inline std::size_t extend_run(std::size_t s, std::size_t e, std::size_t n, std::size_t limit,
                              Check check) {
  while (e < n && e - s + kChunk <= limit) {
    const std::size_t next = n - e < kChunk ? n : e + kChunk;
    if (!check(e, next)) break;
    e = next;
  }
  return e;
}

// Steps rows [from, to) of an accepted close column through `step`, writing each row.
template <class Derived>
inline void step_closes(Derived& d, const ColumnBlock& b, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) {
    if (const std::optional<double> v = d.step(b.close[i])) {
      store_row(d, b, i, *v);
    } else {
      b.store_none(i);
    }
  }
}

// Steps rows [from, to) of a block of valid bars through `step`, writing each row.
template <class Derived>
inline void step_bars(Derived& d, const ColumnBlock& b, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) {
    if (const std::optional<double> v = d.step(b.candle(i))) {
      store_row(d, b, i, *v);
    } else {
      b.store_none(i);
    }
  }
}

// Derived must provide `std::optional<double> step(double close)` and `warmup()`.
template <class Derived>
class CloseSeries : public Evaluator {
 public:
  std::optional<double> update(const StepContext& ctx) final {
    const double x = ctx.candle.close;
    if (!std::isfinite(x)) return std::nullopt;
    return static_cast<Derived*>(this)->step(x);
  }

  bool run_columns(const ColumnBlock& b) final {
    if constexpr (HasFiniteRun<Derived>) {
      if (b.rows <= block_lines<Derived>()) {
        run_on_local(*static_cast<Derived*>(this), [&b](Derived& d) {
          for (std::size_t s = 0, e = 0; s < b.n; s = e) {
            e = b.n - s < kChunk ? b.n : s + kChunk;
            if (all_finite(b.close + s, e - s)) {
              e = extend_run(s, e, b.n, run_rows<Derived>(), [&b](std::size_t f, std::size_t t) {
                return all_finite(b.close + f, t - f);
              });
              d.run_finite(b, s, e);
              continue;
            }
            for (std::size_t i = s; i < e; ++i) {
              const double x = b.close[i];
              const std::optional<double> v = std::isfinite(x) ? d.step(x) : std::nullopt;
              if (v) {
                store_row(d, b, i, *v);
              } else {
                b.store_none(i);
              }
            }
          }
        });
        return true;
      }
    }
    run_on_local(*static_cast<Derived*>(this), [&b](Derived& d) {
      for (std::size_t i = 0; i < b.n; ++i) {
        const double x = b.close[i];
        const std::optional<double> v = std::isfinite(x) ? d.step(x) : std::nullopt;
        if (v) {
          store_row(d, b, i, *v);
        } else {
          b.store_none(i);
        }
      }
    });
    return true;
  }
};

// Derived must provide `std::optional<double> step(const Candle& bar)` and `warmup()`.
template <class Derived>
class BarSeries : public Evaluator {
 public:
  std::optional<double> update(const StepContext& ctx) final {
    if (!candle_ok(ctx.candle)) return std::nullopt;
    return static_cast<Derived*>(this)->step(ctx.candle);
  }

  bool run_columns(const ColumnBlock& b) final {
    if constexpr (HasValidRun<Derived>) {
      if (b.rows <= block_lines<Derived>()) {
        run_on_local(*static_cast<Derived*>(this), [&b](Derived& d) {
          for (std::size_t s = 0, e = 0; s < b.n; s = e) {
            e = b.n - s < kChunk ? b.n : s + kChunk;
            if (all_candles_ok(b, s, e)) {
              e = extend_run(s, e, b.n, run_rows<Derived>(), [&b](std::size_t f, std::size_t t) {
                return all_candles_ok(b, f, t);
              });
              d.run_valid(b, s, e);
              continue;
            }
            for (std::size_t i = s; i < e; ++i) {
              const Candle bar = b.candle(i);
              const std::optional<double> v = candle_ok(bar) ? d.step(bar) : std::nullopt;
              if (v) {
                store_row(d, b, i, *v);
              } else {
                b.store_none(i);
              }
            }
          }
        });
        return true;
      }
    }
    run_on_local(*static_cast<Derived*>(this), [&b](Derived& d) {
      for (std::size_t i = 0; i < b.n; ++i) {
        const Candle bar = b.candle(i);
        const std::optional<double> v = candle_ok(bar) ? d.step(bar) : std::nullopt;
        if (v) {
          store_row(d, b, i, *v);
        } else {
          b.store_none(i);
        }
      }
    });
    return true;
  }
};

// Common constructor checks. Each returns the error for a bad value, or nullopt.
inline std::optional<IndicatorError> check_period(std::uint64_t n) {
  if (n == 0) return IndicatorError::zero_period();
  if (n > MAX_PERIOD) return IndicatorError::max_period();
  return std::nullopt;
}

inline std::optional<IndicatorError> check_multiplier(double k) {
  if (!std::isfinite(k) || !(k > 0.0)) return IndicatorError::non_positive_multiplier();
  return std::nullopt;
}

// Wraps a freshly built evaluator for the registry.
template <class T, class... Args>
Built make(Args&&... args) {
  return EvaluatorPtr(std::make_unique<T>(std::forward<Args>(args)...));
}

}  // namespace quorva::indicators

// Returns the error from the enclosing factory when a check fails.
#define QUORVA_CHECK(expr)                          \
  do {                                              \
    if (auto quorva_err_ = (expr)) return Err{*quorva_err_}; \
  } while (0)
