// RecoveryFactor: the first close c0 is remembered and is the first peak. Each close raises the
// peak when higher and, while the peak is above 0, the maximum drawdown becomes
// max(maximum drawdown, (peak - c) / peak). Value = (c / c0 - 1) / maximum drawdown, or 0 while
// the maximum drawdown is 0; a series whose first close is 0 yields nothing.
#include <algorithm>

#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class RecoveryFactor final : public CloseSeries<RecoveryFactor> {
 public:
  std::optional<double> step(double x) {
    if (!seen_) {
      first_ = x;
      peak_ = x;
      seen_ = true;
    }
    peak_ = std::max(peak_, x);
    if (peak_ > 0.0) max_dd_ = std::max(max_dd_, (peak_ - x) / peak_);
    if (first_ == 0.0) return std::nullopt;
    if (max_dd_ == 0.0) return 0.0;
    return (x / first_ - 1.0) / max_dd_;
  }
  std::size_t warmup() const override { return 1; }

 private:
  bool seen_ = false;
  double first_ = 0.0;
  double peak_ = 0.0;
  double max_dd_ = 0.0;
};

}  // namespace

Built make_recovery_factor() { return make<RecoveryFactor>(); }

}  // namespace quorva::indicators
