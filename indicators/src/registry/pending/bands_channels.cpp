// Catalogue types of this family that are not built yet; each answers "not built yet".
// Remove a line when its indicator lands.
#include "registry/pending.hpp"

namespace quorva::indicators {

QUORVA_PENDING(bollinger_bands)
QUORVA_PENDING(bomar_bands)
QUORVA_PENDING(chande_kroll_stop)
QUORVA_PENDING(chandelier_exit)
QUORVA_PENDING(donchian)
QUORVA_PENDING(donchian_stop)
QUORVA_PENDING(double_bollinger)
QUORVA_PENDING(elder_safe_zone)
QUORVA_PENDING(fractal_chaos_bands)
QUORVA_PENDING(hurst_channel)
QUORVA_PENDING(kase_dev_stop)
QUORVA_PENDING(keltner)
QUORVA_PENDING(lin_reg_channel)
QUORVA_PENDING(ma_envelope)
QUORVA_PENDING(median_channel)
QUORVA_PENDING(modified_ma_stop)
QUORVA_PENDING(murrey_math_lines)
QUORVA_PENDING(nrtr)
QUORVA_PENDING(projection_bands)
QUORVA_PENDING(quartile_bands)
QUORVA_PENDING(standard_error_bands)
QUORVA_PENDING(starc_bands)
QUORVA_PENDING(super_trend)
QUORVA_PENDING(ttm_squeeze)
QUORVA_PENDING(vwap_std_dev_bands)
QUORVA_PENDING(zig_zag)

}  // namespace quorva::indicators
