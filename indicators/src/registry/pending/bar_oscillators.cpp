// Catalogue types of this family that are not built yet; each answers "not built yet".
// Remove a line when its indicator lands.
#include "registry/pending.hpp"

namespace quorva::indicators {

QUORVA_PENDING(accelerator_oscillator)
QUORVA_PENDING(adaptive_cci)
QUORVA_PENDING(adx)
QUORVA_PENDING(adxr)
QUORVA_PENDING(aroon)
QUORVA_PENDING(aroon_oscillator)
QUORVA_PENDING(average_daily_range)
QUORVA_PENDING(awesome_oscillator)
QUORVA_PENDING(awesome_oscillator_histogram)
QUORVA_PENDING(cci)
QUORVA_PENDING(chaikin_volatility)
QUORVA_PENDING(choppiness_index)
QUORVA_PENDING(dx)
QUORVA_PENDING(heikin_ashi_oscillator)
QUORVA_PENDING(inertia)
QUORVA_PENDING(intraday_momentum_index)
QUORVA_PENDING(mass_index)
QUORVA_PENDING(mid_price)
QUORVA_PENDING(minus_di)
QUORVA_PENDING(minus_dm)
QUORVA_PENDING(pgo)
QUORVA_PENDING(plus_di)
QUORVA_PENDING(plus_dm)
QUORVA_PENDING(projection_oscillator)
QUORVA_PENDING(qstick)
QUORVA_PENDING(rvi)
QUORVA_PENDING(smi)
QUORVA_PENDING(stochastic_cci)
QUORVA_PENDING(ultimate_oscillator)
QUORVA_PENDING(volatility_ratio)
QUORVA_PENDING(williams_r)

}  // namespace quorva::indicators
