// Catalogue types of this family that are not built yet; each answers "not built yet".
// Remove a line when its indicator lands.
#include "registry/pending.hpp"

namespace quorva::indicators {

QUORVA_PENDING(ad_oscillator)
QUORVA_PENDING(adl)
QUORVA_PENDING(anchored_rsi)
QUORVA_PENDING(anchored_vwap)
QUORVA_PENDING(avg_price)
QUORVA_PENDING(balance_of_power)
QUORVA_PENDING(body_size_pct)
QUORVA_PENDING(close_vs_open)
QUORVA_PENDING(heikin_ashi)
QUORVA_PENDING(high_low_range)
QUORVA_PENDING(intraday_intensity)
QUORVA_PENDING(market_facilitation_index)
QUORVA_PENDING(median_price)
QUORVA_PENDING(nvi)
QUORVA_PENDING(obv)
QUORVA_PENDING(pvi)
QUORVA_PENDING(recovery_factor)
QUORVA_PENDING(true_range)
QUORVA_PENDING(typical_price)
QUORVA_PENDING(volume_price_trend)
QUORVA_PENDING(vwap)
QUORVA_PENDING(wad)
QUORVA_PENDING(weighted_close)
QUORVA_PENDING(wick_ratio)

}  // namespace quorva::indicators
