// Catalogue types of this family that are not built yet; each answers "not built yet".
// Remove a line when its indicator lands.
#include "registry/pending.hpp"

namespace quorva::indicators {

QUORVA_PENDING(td_camouflage)
QUORVA_PENDING(td_clop)
QUORVA_PENDING(td_clopwin)
QUORVA_PENDING(td_combo)
QUORVA_PENDING(td_countdown)
QUORVA_PENDING(td_d_wave)
QUORVA_PENDING(td_de_marker)
QUORVA_PENDING(td_differential)
QUORVA_PENDING(td_lines)
QUORVA_PENDING(td_moving_average)
QUORVA_PENDING(td_open)
QUORVA_PENDING(td_pressure)
QUORVA_PENDING(td_propulsion)
QUORVA_PENDING(td_range_projection)
QUORVA_PENDING(td_rei)
QUORVA_PENDING(td_risk_level)
QUORVA_PENDING(td_sequential)
QUORVA_PENDING(td_setup)
QUORVA_PENDING(td_trap)

}  // namespace quorva::indicators
