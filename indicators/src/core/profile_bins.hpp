// Binning of a window of bars into a price profile. The range runs from the lowest low to the
// highest high of the window (found by linear scans); it is split into B bins of equal width.
// Each bar spreads its volume evenly over the bins its [low, high] touches, bin indices being
// floor((price - lo) / width) clamped to [0, B - 1]; bars with zero volume add nothing. A range
// of zero width is flat and left to the member's own rule.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "quorva/indicators/records.hpp"

namespace quorva::indicators {

struct ProfileRange {
  double lo;
  double hi;
  double width;
  bool flat;
};

template <class Bars>
ProfileRange profile_range(const Bars& bars, std::size_t nbins) {
  double lo = 1.7976931348623157e308;
  double hi = -1.7976931348623157e308;
  bars.for_each([&](const Candle& c) {
    if (c.low < lo) lo = c.low;
    if (c.high > hi) hi = c.high;
  });
  const bool flat = !(hi - lo > 0.0);
  return {lo, hi, flat ? 0.0 : (hi - lo) / static_cast<double>(nbins), flat};
}

inline std::size_t bin_index(double price, const ProfileRange& r, std::size_t nbins) {
  const double i = std::floor((price - r.lo) / r.width);
  if (!(i > 0.0)) return 0;
  const double last = static_cast<double>(nbins - 1);
  return i >= last ? nbins - 1 : static_cast<std::size_t>(i);
}

// Fills `bins` (sized B) with the window's volume profile over a non-flat range.
template <class Bars>
void bin_volume(const Bars& bars, const ProfileRange& r, std::vector<double>& bins) {
  const std::size_t nb = bins.size();
  for (auto& b : bins) b = 0.0;
  bars.for_each([&](const Candle& c) {
    if (c.volume == 0.0) return;
    const std::size_t a = bin_index(c.low, r, nb);
    const std::size_t z = bin_index(c.high, r, nb);
    const double share = c.volume / static_cast<double>(z - a + 1);
    for (std::size_t i = a; i <= z; ++i) bins[i] += share;
  });
}

// Fills `counts` (sized B) with the number of bars touching each bin over a non-flat range.
template <class Bars>
void bin_bars(const Bars& bars, const ProfileRange& r, std::vector<std::size_t>& counts) {
  const std::size_t nb = counts.size();
  for (auto& c : counts) c = 0;
  bars.for_each([&](const Candle& c) {
    const std::size_t a = bin_index(c.low, r, nb);
    const std::size_t z = bin_index(c.high, r, nb);
    for (std::size_t i = a; i <= z; ++i) ++counts[i];
  });
}

// Index of the first bin holding the maximum (the lowest index wins ties).
inline std::size_t first_max(const std::vector<double>& bins) {
  std::size_t p = 0;
  for (std::size_t i = 1; i < bins.size(); ++i) {
    if (bins[i] > bins[p]) p = i;
  }
  return p;
}

// Value-area expansion from the point of control p: takes the neighbouring bin above or below
// (the upper one on ties) until the area holds pct of the total volume. Returns the first and
// last bin of the area.
inline void value_area_bins(const std::vector<double>& bins, std::size_t p, double pct,
                            std::size_t& first, std::size_t& last) {
  double total = 0.0;
  for (double b : bins) total += b;
  std::size_t a = p, b = p;
  double acc = bins[p];
  const std::size_t nb = bins.size();
  while (total * pct > acc) {
    const bool up = b + 1 < nb;
    const bool down = a > 0;
    if (!up && !down) break;
    if (up && (!down || bins[b + 1] >= bins[a - 1])) {
      ++b;
      acc += bins[b];
    } else {
      --a;
      acc += bins[a];
    }
  }
  first = a;
  last = b;
}

}  // namespace quorva::indicators
