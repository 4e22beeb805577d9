// Catalogue types of this family that are not built yet; each answers "not built yet".
// Remove a line when its indicator lands.
#include "registry/pending.hpp"

namespace quorva::indicators {

QUORVA_PENDING(adaptive_laguerre_filter)
QUORVA_PENDING(autocorrelation_periodogram)
QUORVA_PENDING(bandpass_filter)
QUORVA_PENDING(center_of_gravity)
QUORVA_PENDING(cybernetic_cycle)
QUORVA_PENDING(decycler)
QUORVA_PENDING(decycler_oscillator)
QUORVA_PENDING(ehlers_stochastic)
QUORVA_PENDING(empirical_mode_decomposition)
QUORVA_PENDING(even_better_sinewave)
QUORVA_PENDING(fisher_transform)
QUORVA_PENDING(highpass_filter)
QUORVA_PENDING(instantaneous_trendline)
QUORVA_PENDING(reflex)
QUORVA_PENDING(roofing_filter)
QUORVA_PENDING(super_smoother)
QUORVA_PENDING(trendflex)

}  // namespace quorva::indicators
