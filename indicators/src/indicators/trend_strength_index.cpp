// TrendStrengthIndex: the signed coefficient of determination of the least-squares line through
// the last n closes, r |r| with r the correlation of the closes with time: the share of the
// closes' variance that the trend line explains, signed like its slope (-1 to 1); 0 while the
// closes are all equal.
#include <algorithm>
#include <cmath>

#include "core/lin_reg_state.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class TrendStrengthIndex final : public CloseSeries<TrendStrengthIndex> {
 public:
  explicit TrendStrengthIndex(std::size_t n) : reg_(n), n_(n) {}

  std::optional<double> step(double x) {
    reg_.push(x);
    if (!reg_.full()) return std::nullopt;
    const double vy = reg_.var_y_term();
    if (!(vy > 0.0)) return 0.0;
    const double r = std::clamp(reg_.cov_term() / std::sqrt(reg_.d() * vy), -1.0, 1.0);
    return r * std::fabs(r);
  }
  std::size_t warmup() const override { return n_; }

 private:
  LinRegState reg_;
  std::size_t n_;
};

}  // namespace

Built make_trend_strength_index(Count period) {
  QUORVA_CHECK(check_period(period));
  if (period < 2)
    return Err{IndicatorError::invalid_period("period must be >= 2 for a regression")};
  return make<TrendStrengthIndex>(period);
}

}  // namespace quorva::indicators
