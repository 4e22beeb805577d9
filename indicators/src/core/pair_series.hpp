// Base of the reference-pair evaluators: reads the candle close y and the step's reference close
// x. A step without a reference, or with a non-finite y or x, is rejected before anything
// changes. A member with a stricter rule hides `accepts` with its own. Also the recorder of
// changes between consecutive accepted steps.
#pragma once

#include <cmath>
#include <optional>

#include "core/series.hpp"

namespace quorva::indicators {

// Derived must provide `std::optional<double> step(double y, double x)` and `warmup()`.
template <class Derived>
class PairSeries : public Evaluator {
 public:
  static bool accepts(double y, double x) { return std::isfinite(y) && std::isfinite(x); }

  std::optional<double> update(const StepContext& ctx) final {
    if (!ctx.reference) return std::nullopt;
    const double y = ctx.candle.close;
    const double x = *ctx.reference;
    if (!Derived::accepts(y, x)) return std::nullopt;
    return static_cast<Derived*>(this)->step(y, x);
  }
};

// Requires both closes strictly positive as well (members that take logarithms).
inline bool positive_pair(double y, double x) {
  return std::isfinite(y) && std::isfinite(x) && y > 0.0 && x > 0.0;
}

// Remembers the previous accepted pair; the first pair only records.
class PairRecorder {
 public:
  // Returns false on the first pair; otherwise stores the previous pair in py, px.
  bool record(double y, double x, double& py, double& px) {
    const bool had = has_;
    py = y_;
    px = x_;
    y_ = y;
    x_ = x;
    has_ = true;
    return had;
  }

 private:
  bool has_ = false;
  double y_ = 0.0;
  double x_ = 0.0;
};

}  // namespace quorva::indicators
