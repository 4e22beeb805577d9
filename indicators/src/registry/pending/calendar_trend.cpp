// Catalogue types of this family that are not built yet; each answers "not built yet".
// Remove a line when its indicator lands.
#include "registry/pending.hpp"

namespace quorva::indicators {

QUORVA_PENDING(correlation_trend_indicator)
QUORVA_PENDING(dumpling_top)
QUORVA_PENDING(elder_impulse)
QUORVA_PENDING(fry_pan_bottom)
QUORVA_PENDING(overnight_gap)
QUORVA_PENDING(polarized_fractal_efficiency)
QUORVA_PENDING(seasonal_z_score)
QUORVA_PENDING(trend_strength_index)
QUORVA_PENDING(turn_of_month)
QUORVA_PENDING(universal_oscillator)
QUORVA_PENDING(vertical_horizontal_filter)
QUORVA_PENDING(wave_pm)

}  // namespace quorva::indicators
