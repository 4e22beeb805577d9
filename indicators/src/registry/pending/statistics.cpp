// Catalogue types of this family that are not built yet; each answers "not built yet".
// Remove a line when its indicator lands.
#include "registry/pending.hpp"

namespace quorva::indicators {

QUORVA_PENDING(autocorrelation)
QUORVA_PENDING(bollinger_bandwidth)
QUORVA_PENDING(hurst_exponent)
QUORVA_PENDING(k_ratio)
QUORVA_PENDING(log_return)
QUORVA_PENDING(median_absolute_deviation)
QUORVA_PENDING(percent_b)
QUORVA_PENDING(regime_label)
QUORVA_PENDING(rolling_iqr)
QUORVA_PENDING(rolling_min_max_scaler)
QUORVA_PENDING(rolling_percentile_rank)
QUORVA_PENDING(rolling_quantile)
QUORVA_PENDING(sample_entropy)
QUORVA_PENDING(shannon_entropy)
QUORVA_PENDING(trend_label)

}  // namespace quorva::indicators
