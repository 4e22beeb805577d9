// The tallies of one market cross-section that the breadth indicators read: advancers (change
// above 0), decliners (below 0), their volumes, all volume (added in member order), new highs and
// lows, and the members above their average or on a point-and-figure buy signal.
#pragma once

#include <cstdint>

#include "quorva/indicators/records.hpp"

namespace quorva::indicators {

struct BreadthCounts {
  double n = 0.0;
  double advancers = 0.0;
  double decliners = 0.0;
  double up_volume = 0.0;
  double down_volume = 0.0;
  double total_volume = 0.0;
  double new_highs = 0.0;
  double new_lows = 0.0;
  double above_average = 0.0;
  double pnf_bullish = 0.0;
};

inline BreadthCounts breadth_counts(const CrossSection& s) {
  std::uint64_t a = 0, d = 0, nh = 0, nl = 0, ma = 0, pf = 0;
  BreadthCounts r;
  for (const CrossSectionMember& m : s.members) {
    if (m.change > 0.0) {
      ++a;
      r.up_volume += m.volume;
    } else if (m.change < 0.0) {
      ++d;
      r.down_volume += m.volume;
    }
    r.total_volume += m.volume;
    nh += m.new_high ? 1 : 0;
    nl += m.new_low ? 1 : 0;
    ma += m.above_average ? 1 : 0;
    pf += m.pnf_bullish ? 1 : 0;
  }
  r.n = static_cast<double>(s.members.size());
  r.advancers = static_cast<double>(a);
  r.decliners = static_cast<double>(d);
  r.new_highs = static_cast<double>(nh);
  r.new_lows = static_cast<double>(nl);
  r.above_average = static_cast<double>(ma);
  r.pnf_bullish = static_cast<double>(pf);
  return r;
}

}  // namespace quorva::indicators
