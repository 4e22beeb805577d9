// Catalogue types of this family that are not built yet; each answers "not built yet".
// Remove a line when its indicator lands.
#include "registry/pending.hpp"

namespace quorva::indicators {

QUORVA_PENDING(alma)
QUORVA_PENDING(dema)
QUORVA_PENDING(ehma)
QUORVA_PENDING(frama)
QUORVA_PENDING(generalized_dema)
QUORVA_PENDING(geometric_ma)
QUORVA_PENDING(hma)
QUORVA_PENDING(holt_winters)
QUORVA_PENDING(jma)
QUORVA_PENDING(kama)
QUORVA_PENDING(mc_ginley_dynamic)
QUORVA_PENDING(median_ma)
QUORVA_PENDING(mid_point)
QUORVA_PENDING(sine_weighted_ma)
QUORVA_PENDING(smma)
QUORVA_PENDING(t3)
QUORVA_PENDING(tema)
QUORVA_PENDING(trima)
QUORVA_PENDING(vidya)
QUORVA_PENDING(wma)
QUORVA_PENDING(zlema)

}  // namespace quorva::indicators
