// Catalogue types of this family that are not built yet; each answers "not built yet".
// Remove a line when its indicator lands.
#include "registry/pending.hpp"

namespace quorva::indicators {

QUORVA_PENDING(absolute_breadth_index)
QUORVA_PENDING(ad_volume_line)
QUORVA_PENDING(advance_decline)
QUORVA_PENDING(advance_decline_ratio)
QUORVA_PENDING(breadth_thrust)
QUORVA_PENDING(bullish_percent_index)
QUORVA_PENDING(cumulative_volume_index)
QUORVA_PENDING(high_low_index)
QUORVA_PENDING(mc_clellan_oscillator)
QUORVA_PENDING(mc_clellan_summation_index)
QUORVA_PENDING(new_highs_new_lows)
QUORVA_PENDING(percent_above_ma)
QUORVA_PENDING(tick_index)
QUORVA_PENDING(trin)
QUORVA_PENDING(up_down_volume_ratio)

}  // namespace quorva::indicators
