// Catalogue types of this family that are not built yet; each answers "not built yet".
// Remove a line when its indicator lands.
#include "registry/pending.hpp"

namespace quorva::indicators {

QUORVA_PENDING(better_volume)
QUORVA_PENDING(chaikin_money_flow)
QUORVA_PENDING(chaikin_oscillator)
QUORVA_PENDING(demand_index)
QUORVA_PENDING(ease_of_movement)
QUORVA_PENDING(evwma)
QUORVA_PENDING(force_index)
QUORVA_PENDING(kvo)
QUORVA_PENDING(mfi)
QUORVA_PENDING(rolling_vwap)
QUORVA_PENDING(session_vwap)
QUORVA_PENDING(trade_volume_index)
QUORVA_PENDING(tsv)
QUORVA_PENDING(twiggs_money_flow)
QUORVA_PENDING(volume_oscillator)
QUORVA_PENDING(volume_rsi)
QUORVA_PENDING(vwma)
QUORVA_PENDING(vzo)

}  // namespace quorva::indicators
