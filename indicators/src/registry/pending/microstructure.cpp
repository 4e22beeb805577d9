// Catalogue types of this family that are not built yet; each answers "not built yet".
// Remove a line when its indicator lands.
#include "registry/pending.hpp"

namespace quorva::indicators {

QUORVA_PENDING(amihud_illiquidity)
QUORVA_PENDING(cumulative_volume_delta)
QUORVA_PENDING(depth_slope)
QUORVA_PENDING(effective_spread)
QUORVA_PENDING(kyles_lambda)
QUORVA_PENDING(microprice)
QUORVA_PENDING(order_book_imbalance_full)
QUORVA_PENDING(order_book_imbalance_top1)
QUORVA_PENDING(order_book_imbalance_top_n)
QUORVA_PENDING(order_flow_imbalance)
QUORVA_PENDING(pin)
QUORVA_PENDING(quoted_spread)
QUORVA_PENDING(realized_spread)
QUORVA_PENDING(roll_measure)
QUORVA_PENDING(signed_volume)
QUORVA_PENDING(trade_imbalance)
QUORVA_PENDING(trade_sign_autocorrelation)
QUORVA_PENDING(vpin)

}  // namespace quorva::indicators
