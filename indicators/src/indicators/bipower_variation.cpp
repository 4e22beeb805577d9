// BipowerVariation: the jump-robust variance of the last `period` close-to-close log returns,
// pi/2 * sum of |r_t * r_(t-1)| over the period - 1 adjacent pairs of the window, so that the
// first value comes with the period-th return. The running sum of products is recomputed
// exactly every `period` updates. Only closes above 0 are accepted; any other close is skipped
// like a non-finite one.
#include <algorithm>
#include <cmath>

#include "core/log_return_state.hpp"
#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class BipowerVariation final : public CloseSeries<BipowerVariation> {
 public:
  explicit BipowerVariation(std::size_t period) : products_(period - 1), period_(period) {}

  std::optional<double> step(double x) {
    if (!positive_close(x)) return std::nullopt;
    const std::optional<double> r = prev_.push(x);
    if (!r) return std::nullopt;
    if (has_last_) {
      const double prod = std::fabs(*r * last_r_);
      if (auto old = products_.push(prod)) sum_ -= *old;
      sum_ += prod;
      if (++since_ == period_) {
        sum_ = 0.0;
        products_.for_each([&](double v) { sum_ += v; });
        since_ = 0;
      }
    }
    last_r_ = *r;
    has_last_ = true;
    if (!products_.full()) return std::nullopt;
    return std::max(sum_, 0.0) * 1.5707963267948966;
  }
  std::size_t warmup() const override { return period_ + 1; }

 private:
  LogReturnState prev_;
  Window<double> products_;
  std::size_t period_;
  std::size_t since_ = 0;
  bool has_last_ = false;
  double last_r_ = 0.0;
  double sum_ = 0.0;
};

}  // namespace

Built make_bipower_variation(Count period) {
  QUORVA_CHECK(check_period(period));
  if (period < 2) {
    return Err{IndicatorError::invalid_period("bipower variation period must be >= 2")};
  }
  return make<BipowerVariation>(period);
}

}  // namespace quorva::indicators
