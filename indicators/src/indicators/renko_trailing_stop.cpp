// RenkoTrailingStop: a stop one brick behind the last completed renko brick. Bricks are laid on
// a grid anchored at the first close: up-trend bricks complete when the close reaches the brick
// level plus one brick, and the stop is the brick level minus one brick; a close below the stop
// turns the trend down, laying down-bricks to the close, with the stop one brick above. The
// down-trend mirrors it.
#include <cmath>

#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class RenkoTrailingStop final : public CloseSeries<RenkoTrailingStop> {
 public:
  explicit RenkoTrailingStop(double brick) : brick_(brick) {}

  std::optional<double> step(double x) {
    if (!seeded_) {
      seeded_ = true;
      long_ = true;
      base_ = x;
    } else if (long_) {
      if (x >= base_ + brick_) {
        base_ += brick_ * std::floor((x - base_) / brick_);
      } else if (x < base_ - brick_) {
        long_ = false;
        base_ -= brick_ * std::floor((base_ - x) / brick_);
      }
    } else if (x <= base_ - brick_) {
      base_ -= brick_ * std::floor((base_ - x) / brick_);
    } else if (x > base_ + brick_) {
      long_ = true;
      base_ += brick_ * std::floor((x - base_) / brick_);
    }
    return long_ ? base_ - brick_ : base_ + brick_;
  }

  std::size_t warmup() const override { return 1; }

 private:
  double brick_;
  bool seeded_ = false;
  bool long_ = true;
  double base_ = 0.0;
};

}  // namespace

Built make_renko_trailing_stop(Real brick_size) {
  QUORVA_CHECK(check_multiplier(brick_size));
  return make<RenkoTrailingStop>(brick_size);
}

}  // namespace quorva::indicators
