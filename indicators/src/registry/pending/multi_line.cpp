// Catalogue types of this family that are not built yet; each answers "not built yet".
// Remove a line when its indicator lands.
#include "registry/pending.hpp"

namespace quorva::indicators {

QUORVA_PENDING(candle_volume)
QUORVA_PENDING(elder_ray)
QUORVA_PENDING(equivolume)
QUORVA_PENDING(gator_oscillator)
QUORVA_PENDING(kase_permission_stochastic)
QUORVA_PENDING(kst)
QUORVA_PENDING(macd_fix)
QUORVA_PENDING(macd_indicator)
QUORVA_PENDING(rwi)
QUORVA_PENDING(smoothed_heikin_ashi)
QUORVA_PENDING(stochastic)
QUORVA_PENDING(volatility_cone)
QUORVA_PENDING(volume_weighted_macd)
QUORVA_PENDING(vortex)
QUORVA_PENDING(wave_trend)
QUORVA_PENDING(zero_lag_macd)

}  // namespace quorva::indicators
