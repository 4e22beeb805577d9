// A window of fixed-size rows (for example (price x volume, volume)) with one running sum per
// column. Arithmetic follows SumRing: sum + x while filling, sum + (x - evicted) once full, and
// an exact re-summation from oldest to newest at a fixed cadence (16 x period updates unless the
// caller asks for another) so that rounding cannot drift.
#pragma once

#include <array>
#include <cstddef>

#include "core/window.hpp"

namespace quorva::indicators {

template <std::size_t N>
class WindowSums {
 public:
  using Row = std::array<double, N>;

  explicit WindowSums(std::size_t period) : WindowSums(period, 16 * period) {}
  WindowSums(std::size_t period, std::size_t resum_every)
      : window_(period), resum_every_(resum_every) {}

  void push(const Row& x) {
    if (auto old = window_.push(x)) {
      for (std::size_t j = 0; j < N; ++j) sums_[j] = sums_[j] + (x[j] - (*old)[j]);
    } else {
      for (std::size_t j = 0; j < N; ++j) sums_[j] = sums_[j] + x[j];
    }
    if (++since_resum_ == resum_every_) {
      Row s{};
      window_.for_each([&](const Row& r) {
        for (std::size_t j = 0; j < N; ++j) s[j] += r[j];
      });
      sums_ = s;
      since_resum_ = 0;
    }
  }

  bool full() const { return window_.full(); }
  std::size_t period() const { return window_.capacity(); }
  double sum(std::size_t j = 0) const { return sums_[j]; }
  const Window<Row>& window() const { return window_; }

 private:
  Window<Row> window_;
  std::size_t resum_every_;
  std::size_t since_resum_ = 0;
  Row sums_{};
};

}  // namespace quorva::indicators
