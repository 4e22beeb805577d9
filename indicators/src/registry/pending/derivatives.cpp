// Catalogue types of this family that are not built yet; each answers "not built yet".
// Remove a line when its indicator lands.
#include "registry/pending.hpp"

namespace quorva::indicators {

QUORVA_PENDING(calendar_spread)
QUORVA_PENDING(estimated_leverage_ratio)
QUORVA_PENDING(funding_basis)
QUORVA_PENDING(funding_implied_apr)
QUORVA_PENDING(funding_rate)
QUORVA_PENDING(funding_rate_mean)
QUORVA_PENDING(funding_rate_z_score)
QUORVA_PENDING(liquidation_features)
QUORVA_PENDING(long_short_ratio)
QUORVA_PENDING(oi_price_divergence)
QUORVA_PENDING(oi_weighted)
QUORVA_PENDING(oi_to_volume_ratio)
QUORVA_PENDING(open_interest_delta)
QUORVA_PENDING(open_interest_momentum)
QUORVA_PENDING(perpetual_premium_index)
QUORVA_PENDING(taker_buy_sell_ratio)
QUORVA_PENDING(term_structure_basis)

}  // namespace quorva::indicators
