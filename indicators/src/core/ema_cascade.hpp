// A chain of N exponential averages of the same length, each stage fed only with the values
// that the stage before it yields. A stage whose value is not finite stops the chain for that
// step, so a cascade never yields an overflowed value.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

#include "core/column_checks.hpp"
#include "core/smoothing.hpp"

namespace quorva::indicators {

template <std::size_t N>
class EmaCascade {
 public:
  explicit EmaCascade(std::size_t n) : EmaCascade(n, std::make_index_sequence<N>{}) {}

  // Feeds x to the first stage; true when every stage yielded a finite value this step.
  bool push(double x) {
    double v = x;
    for (auto& stage : stages_) {
      auto r = stage.push(v);
      if (!r || !std::isfinite(*r)) return false;
      v = *r;
    }
    return true;
  }

  bool ready() const {
    for (const auto& stage : stages_) {
      if (!stage.ready()) return false;
    }
    return true;
  }

  // For a ready cascade: pushes x[0, n) (finite values), stage s's value after each row going
  // to out[s][row], each stage a converging run over the one before it (out[s] must not overlap
  // x or another stage's buffer). When some stage's value is not finite, which stops the
  // cascade for that step, the state is put back and false returned for a step-by-step run.
  bool run(const double* x, std::size_t n, double* const (&out)[N]) {
    const std::array<EmaSeed, N> saved = stages_;
    const double* in = x;
    for (std::size_t s = 0; s < N; ++s) {
      stages_[s].run(in, n, out[s]);
      if (!all_finite(out[s], n)) {
        stages_ = saved;
        return false;
      }
      in = out[s];
    }
    return true;
  }

  // The current value of stage i (0 is the first stage).
  double value(std::size_t i) const { return stages_[i].value(); }

 private:
  template <std::size_t... I>
  EmaCascade(std::size_t n, std::index_sequence<I...>) : stages_{{((void)I, EmaSeed(n))...}} {}

  std::array<EmaSeed, N> stages_;
};

}  // namespace quorva::indicators
