// The streaming indicator interface. An evaluator advances by one step per update and yields one
// number or nothing; multi-line evaluators also publish named secondary values.
#pragma once

#include <cstddef>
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

class Evaluator {
 public:
  virtual ~Evaluator() = default;

  // Consumes the step's input; yields a value or nothing. Rejected input changes nothing.
  virtual std::optional<double> update(const StepContext& ctx) = 0;

  // The secondary values refreshed by the last update that yielded.
  virtual std::span<const Output> outputs() const { return {}; }

  // Steps after which the evaluator can first yield; constant for its life.
  virtual std::size_t warmup() const = 0;
};

using EvaluatorPtr = std::unique_ptr<Evaluator>;

}  // namespace quorva::indicators
