// Catalogue types of this family that are not built yet; each answers "not built yet".
// Remove a line when its indicator lands.
#include "registry/pending.hpp"

namespace quorva::indicators {

QUORVA_PENDING(atr)
QUORVA_PENDING(bipower_variation)
QUORVA_PENDING(ewma_volatility)
QUORVA_PENDING(garch11)
QUORVA_PENDING(garman_klass_volatility)
QUORVA_PENDING(historical_volatility)
QUORVA_PENDING(jump_indicator)
QUORVA_PENDING(natr)
QUORVA_PENDING(parkinson_volatility)
QUORVA_PENDING(realized_volatility)
QUORVA_PENDING(rogers_satchell_volatility)
QUORVA_PENDING(rvi_volatility)
QUORVA_PENDING(ulcer_index)
QUORVA_PENDING(volatility_of_volatility)
QUORVA_PENDING(yang_zhang_volatility)

}  // namespace quorva::indicators
