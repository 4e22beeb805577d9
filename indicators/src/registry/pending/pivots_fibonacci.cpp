// Catalogue types of this family that are not built yet; each answers "not built yet".
// Remove a line when its indicator lands.
#include "registry/pending.hpp"

namespace quorva::indicators {

QUORVA_PENDING(auto_fib)
QUORVA_PENDING(camarilla)
QUORVA_PENDING(central_pivot_range)
QUORVA_PENDING(classic_pivots)
QUORVA_PENDING(demark_pivots)
QUORVA_PENDING(fib_arcs)
QUORVA_PENDING(fib_channel)
QUORVA_PENDING(fib_confluence)
QUORVA_PENDING(fib_extension)
QUORVA_PENDING(fib_fan)
QUORVA_PENDING(fib_projection)
QUORVA_PENDING(fib_retracement)
QUORVA_PENDING(fib_time_zones)
QUORVA_PENDING(fibonacci_pivots)
QUORVA_PENDING(golden_pocket)
QUORVA_PENDING(woodie_pivots)

}  // namespace quorva::indicators
