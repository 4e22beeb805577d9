// TpoProfile: the price span of the last `period` bars, as VolumeProfile gives it: the value and
// "price_low" are the lowest low, "price_high" the highest high. The bins parameter is checked
// (bounded by MAX_PERIOD like the period) but does not change the values.
#include "quorva/indicators/registry.hpp"

namespace quorva::indicators {

Built make_volume_profile(Count period, Count bins);

Built make_tpo_profile(Count period, Count bins) { return make_volume_profile(period, bins); }

}  // namespace quorva::indicators
