// Base of the bar patterns scored against the N valid bars before the current one. The first N
// valid bars are only stored; every later valid bar yields Derived::score(prior, bar), prior[0]
// being the oldest of the N, and then joins them.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "core/series.hpp"

namespace quorva::indicators {

// Derived must provide `double score(const std::array<Candle, N>& prior, const Candle& bar) const`.
template <class Derived, std::size_t N>
class PriorBarsPattern : public BarSeries<Derived> {
 public:
  std::optional<double> step(const Candle& bar) {
    if (held_ < N) {
      prior_[held_++] = bar;
      return std::nullopt;
    }
    const double v = static_cast<const Derived*>(this)->score(prior_, bar);
    for (std::size_t i = 0; i + 1 < N; ++i) prior_[i] = prior_[i + 1];
    prior_[N - 1] = bar;
    return v;
  }
  std::size_t warmup() const override { return N + 1; }

 private:
  std::array<Candle, N> prior_{};
  std::size_t held_ = 0;
};

}  // namespace quorva::indicators
