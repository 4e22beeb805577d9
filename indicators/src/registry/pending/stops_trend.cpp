// Catalogue types of this family that are not built yet; each answers "not built yet".
// Remove a line when its indicator lands.
#include "registry/pending.hpp"

namespace quorva::indicators {

QUORVA_PENDING(acceleration_bands)
QUORVA_PENDING(alligator)
QUORVA_PENDING(andrews_pitchfork)
QUORVA_PENDING(atr_bands)
QUORVA_PENDING(atr_ratchet)
QUORVA_PENDING(atr_trailing_stop)
QUORVA_PENDING(hi_lo_activator)
QUORVA_PENDING(new_price_lines)
QUORVA_PENDING(percentage_trailing_stop)
QUORVA_PENDING(pivot_reversal)
QUORVA_PENDING(psar)
QUORVA_PENDING(renko_trailing_stop)
QUORVA_PENDING(sar_ext)
QUORVA_PENDING(step_trailing_stop)
QUORVA_PENDING(three_line_break)
QUORVA_PENDING(time_based_stop)
QUORVA_PENDING(ttm_trend)
QUORVA_PENDING(volty_stop)
QUORVA_PENDING(yoyo_exit)

}  // namespace quorva::indicators
