// Obv (on-balance volume): the first valid bar yields 0; afterwards the total gains v when
// c > c1, loses v when c < c1 and is unchanged when the close is unchanged.
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class Obv final : public BarSeries<Obv> {
 public:
  std::optional<double> step(const Candle& bar) {
    if (seen_) {
      if (bar.close > prev_close_) {
        total_ += bar.volume;
      } else if (bar.close < prev_close_) {
        total_ -= bar.volume;
      }
    }
    seen_ = true;
    prev_close_ = bar.close;
    return total_;
  }
  std::size_t warmup() const override { return 1; }

 private:
  bool seen_ = false;
  double prev_close_ = 0.0;
  double total_ = 0.0;
};

}  // namespace

Built make_obv() { return make<Obv>(); }

}  // namespace quorva::indicators
