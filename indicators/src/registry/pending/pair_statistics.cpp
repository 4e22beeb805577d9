// Catalogue types of this family that are not built yet; each answers "not built yet".
// Remove a line when its indicator lands.
#include "registry/pending.hpp"

namespace quorva::indicators {

QUORVA_PENDING(alpha)
QUORVA_PENDING(beta)
QUORVA_PENDING(beta_neutral_spread)
QUORVA_PENDING(cointegration)
QUORVA_PENDING(distance_ssd)
QUORVA_PENDING(granger_causality)
QUORVA_PENDING(hasbrouck_information_share)
QUORVA_PENDING(information_ratio)
QUORVA_PENDING(kalman_hedge_ratio)
QUORVA_PENDING(kendall_tau)
QUORVA_PENDING(lead_lag_cross_correlation)
QUORVA_PENDING(ou_half_life)
QUORVA_PENDING(pair_spread_z_score)
QUORVA_PENDING(pairwise_beta)
QUORVA_PENDING(pearson_correlation)
QUORVA_PENDING(relative_strength_ab)
QUORVA_PENDING(rolling_correlation)
QUORVA_PENDING(rolling_covariance)
QUORVA_PENDING(spearman_correlation)
QUORVA_PENDING(spread_ar1_coefficient)
QUORVA_PENDING(spread_bollinger_bands)
QUORVA_PENDING(spread_hurst)
QUORVA_PENDING(treynor_ratio)
QUORVA_PENDING(variance_ratio)

}  // namespace quorva::indicators
