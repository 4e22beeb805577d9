// Catalogue types of this family that are not built yet; each answers "not built yet".
// Remove a line when its indicator lands.
#include "registry/pending.hpp"

namespace quorva::indicators {

QUORVA_PENDING(autocorrelation)
QUORVA_PENDING(bollinger_bandwidth)
QUORVA_PENDING(coefficient_of_variation)
QUORVA_PENDING(detrended_std_dev)
QUORVA_PENDING(hurst_exponent)
QUORVA_PENDING(jarque_bera)
QUORVA_PENDING(k_ratio)
QUORVA_PENDING(kurtosis)
QUORVA_PENDING(lin_reg_angle)
QUORVA_PENDING(lin_reg_intercept)
QUORVA_PENDING(lin_reg_slope)
QUORVA_PENDING(linear_regression)
QUORVA_PENDING(log_return)
QUORVA_PENDING(median_absolute_deviation)
QUORVA_PENDING(percent_b)
QUORVA_PENDING(r_squared)
QUORVA_PENDING(regime_label)
QUORVA_PENDING(rolling_iqr)
QUORVA_PENDING(rolling_min_max_scaler)
QUORVA_PENDING(rolling_percentile_rank)
QUORVA_PENDING(rolling_quantile)
QUORVA_PENDING(sample_entropy)
QUORVA_PENDING(shannon_entropy)
QUORVA_PENDING(skewness)
QUORVA_PENDING(standard_error)
QUORVA_PENDING(std_dev)
QUORVA_PENDING(trend_label)
QUORVA_PENDING(tsf)
QUORVA_PENDING(tsf_oscillator)
QUORVA_PENDING(variance)
QUORVA_PENDING(z_score)

}  // namespace quorva::indicators
