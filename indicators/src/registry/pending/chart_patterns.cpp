// Catalogue types of this family that are not built yet; each answers "not built yet".
// Remove a line when its indicator lands.
#include "registry/pending.hpp"

namespace quorva::indicators {

QUORVA_PENDING(abcd)
QUORVA_PENDING(bat)
QUORVA_PENDING(butterfly)
QUORVA_PENDING(crab)
QUORVA_PENDING(cup_and_handle)
QUORVA_PENDING(cypher)
QUORVA_PENDING(double_top_bottom)
QUORVA_PENDING(flag_pennant)
QUORVA_PENDING(gartley)
QUORVA_PENDING(head_and_shoulders)
QUORVA_PENDING(rectangle_range)
QUORVA_PENDING(shark)
QUORVA_PENDING(three_drives)
QUORVA_PENDING(triangle)
QUORVA_PENDING(triple_top_bottom)
QUORVA_PENDING(wedge)

}  // namespace quorva::indicators
