// Catalogue types of this family that are not built yet; each answers "not built yet".
// Remove a line when its indicator lands.
#include "registry/pending.hpp"

namespace quorva::indicators {

QUORVA_PENDING(average_drawdown)
QUORVA_PENDING(burke_ratio)
QUORVA_PENDING(calmar_ratio)
QUORVA_PENDING(common_sense_ratio)
QUORVA_PENDING(conditional_value_at_risk)
QUORVA_PENDING(expectancy)
QUORVA_PENDING(gain_loss_ratio)
QUORVA_PENDING(gain_to_pain_ratio)
QUORVA_PENDING(kelly_criterion)
QUORVA_PENDING(m2_measure)
QUORVA_PENDING(martin_ratio)
QUORVA_PENDING(max_drawdown)
QUORVA_PENDING(omega_ratio)
QUORVA_PENDING(pain_index)
QUORVA_PENDING(profit_factor)
QUORVA_PENDING(sharpe_ratio)
QUORVA_PENDING(sortino_ratio)
QUORVA_PENDING(sterling_ratio)
QUORVA_PENDING(tail_ratio)
QUORVA_PENDING(upside_potential_ratio)
QUORVA_PENDING(value_at_risk)
QUORVA_PENDING(win_rate)

}  // namespace quorva::indicators
