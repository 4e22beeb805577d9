// Catalogue types of this family that are not built yet; each answers "not built yet".
// Remove a line when its indicator lands.
#include "registry/pending.hpp"

namespace quorva::indicators {

QUORVA_PENDING(composite_profile)
QUORVA_PENDING(high_low_volume_nodes)
QUORVA_PENDING(initial_balance)
QUORVA_PENDING(naked_poc)
QUORVA_PENDING(opening_range)
QUORVA_PENDING(overnight_intraday_return)
QUORVA_PENDING(profile_shape)
QUORVA_PENDING(session_high_low)
QUORVA_PENDING(session_range)
QUORVA_PENDING(single_prints)
QUORVA_PENDING(tpo_profile)
QUORVA_PENDING(value_area)
QUORVA_PENDING(volume_profile)
QUORVA_PENDING(volume_weighted_sr)

}  // namespace quorva::indicators
