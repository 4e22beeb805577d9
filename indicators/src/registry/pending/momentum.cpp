// Catalogue types of this family that are not built yet; each answers "not built yet".
// Remove a line when its indicator lands.
#include "registry/pending.hpp"

namespace quorva::indicators {

QUORVA_PENDING(adaptive_rsi)
QUORVA_PENDING(apo)
QUORVA_PENDING(cfo)
QUORVA_PENDING(cmo)
QUORVA_PENDING(connors_rsi)
QUORVA_PENDING(coppock)
QUORVA_PENDING(derivative_oscillator)
QUORVA_PENDING(disparity_index)
QUORVA_PENDING(dpo)
QUORVA_PENDING(dynamic_momentum_index)
QUORVA_PENDING(fisher_rsi)
QUORVA_PENDING(inverse_fisher_transform)
QUORVA_PENDING(laguerre_rsi)
QUORVA_PENDING(macd_histogram)
QUORVA_PENDING(mom)
QUORVA_PENDING(pmo)
QUORVA_PENDING(ppo)
QUORVA_PENDING(ppo_histogram)
QUORVA_PENDING(qqe)
QUORVA_PENDING(rmi)
QUORVA_PENDING(roc)
QUORVA_PENDING(rocp)
QUORVA_PENDING(rocr)
QUORVA_PENDING(rocr100)
QUORVA_PENDING(rsi)
QUORVA_PENDING(rsx)
QUORVA_PENDING(stc)
QUORVA_PENDING(stoch_rsi)
QUORVA_PENDING(tii)
QUORVA_PENDING(trix)
QUORVA_PENDING(tsi)

}  // namespace quorva::indicators
