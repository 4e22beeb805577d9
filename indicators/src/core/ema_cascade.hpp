// A chain of N exponential averages of the same length, each stage fed only with the values
// that the stage before it yields. A stage whose value is not finite stops the chain for that
// step, so a cascade never yields an overflowed value.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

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

  // The current value of stage i (0 is the first stage).
  double value(std::size_t i) const { return stages_[i].value(); }

 private:
  template <std::size_t... I>
  EmaCascade(std::size_t n, std::index_sequence<I...>) : stages_{{((void)I, EmaSeed(n))...}} {}

  std::array<EmaSeed, N> stages_;
};

}  // namespace quorva::indicators
