// Catalogue types of this family that are not built yet; each answers "not built yet".
// Remove a line when its indicator lands.
#include "registry/pending.hpp"

namespace quorva::indicators {

QUORVA_PENDING(adaptive_cycle)
QUORVA_PENDING(fama)
QUORVA_PENDING(hilbert_dominant_cycle)
QUORVA_PENDING(ht_dc_phase)
QUORVA_PENDING(ht_phasor)
QUORVA_PENDING(ht_trend_mode)
QUORVA_PENDING(mama)
QUORVA_PENDING(sine_wave)

}  // namespace quorva::indicators
