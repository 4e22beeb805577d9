// ModifiedMaStop: a trail on the modified moving average of the close (seeded with the mean of
// the first n closes, then mma = ((n - 1) * mma + c) / n) that only tightens within a trend and
// resets to the average when the close crosses it.
#include <algorithm>
#include <array>

#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class ModifiedMaStop final : public BarSeries<ModifiedMaStop> {
 public:
  explicit ModifiedMaStop(std::size_t n) : n_(n), dn_(static_cast<double>(n)) {}

  std::optional<double> step(const Candle& bar) {
    const double c = bar.close;
    if (count_ < n_) {
      sum_ += c;
      if (++count_ < n_) return std::nullopt;
      mma_ = sum_ / dn_;
    } else {
      mma_ = ((dn_ - 1.0) * mma_ + c) / dn_;
    }
    if (dir_ == 0) {
      dir_ = c >= mma_ ? 1 : -1;
      trail_ = mma_;
    } else if (dir_ > 0) {
      trail_ = std::max(trail_, mma_);
      if (c < trail_) {
        dir_ = -1;
        trail_ = mma_;
      }
    } else {
      trail_ = std::min(trail_, mma_);
      if (c > trail_) {
        dir_ = 1;
        trail_ = mma_;
      }
    }
    outs_[0].value = trail_;
    outs_[1].value = static_cast<double>(dir_);
    return trail_;
  }

  std::size_t warmup() const override { return n_; }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  std::size_t n_;
  double dn_;
  std::size_t count_ = 0;
  double sum_ = 0.0;
  double mma_ = 0.0;
  int dir_ = 0;  // 0 until the first value
  double trail_ = 0.0;
  std::array<Output, 2> outs_{{{"value", 0.0}, {"direction", 0.0}}};
};

}  // namespace

Built make_modified_ma_stop(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<ModifiedMaStop>(period);
}

}  // namespace quorva::indicators
