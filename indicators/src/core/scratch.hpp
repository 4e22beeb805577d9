// Working storage for per-step computations over a window (sorted copies, weights, ranks). It
// starts with a bounded reserve and grows with the values actually held, never beyond the declared
// window: a huge window costs only what it holds, and once the window is full the storage keeps
// its size, so the steady state does not allocate.
#pragma once

#include <cstddef>
#include <vector>

namespace quorva::indicators {

inline constexpr std::size_t kScratchReserve = 1024;

// An empty vector with room for min(capacity, kScratchReserve) elements.
template <class T = double>
std::vector<T> bounded_scratch(std::size_t capacity) {
  std::vector<T> v;
  v.reserve(capacity < kScratchReserve ? capacity : kScratchReserve);
  return v;
}

// Sizes `v` to exactly n elements (new ones value-initialised); shrinking keeps the storage.
template <class T>
T* fit(std::vector<T>& v, std::size_t n) {
  if (v.size() != n) v.resize(n);
  return v.data();
}

}  // namespace quorva::indicators
