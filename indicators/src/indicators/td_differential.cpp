// TdDifferential: +1 on a lower close with less selling pressure above (h - c below h1 - c1) and
// more buying pressure below (c - l above c1 - l1); -1 on the mirror image after a higher close;
// else 0.
#include <array>

#include "core/prior_bars.hpp"

namespace quorva::indicators {

namespace {

class TdDifferential final : public PriorBarsPattern<TdDifferential, 1> {
 public:
  double score(const std::array<Candle, 1>& prior, const Candle& bar) const {
    const Candle& p = prior[0];
    const double c = bar.close;
    if (c < p.close && (p.high - p.close) > (bar.high - c) && (c - bar.low) > (p.close - p.low)) {
      return 1.0;
    }
    if (c > p.close && (c - bar.low) < (p.close - p.low) && (p.high - p.close) < (bar.high - c)) {
      return -1.0;
    }
    return 0.0;
  }
};

}  // namespace

Built make_td_differential() { return make<TdDifferential>(); }

}  // namespace quorva::indicators
