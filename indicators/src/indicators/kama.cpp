// Kama: Kaufman's adaptive average. Over a window of n + 1 closes the efficiency ratio
// ER = |x - oldest| / sum |consecutive differences| (0 when the sum is 0) sets the smoothing
// constant sc = (ER * (f - s) + s)^2 between the fast and slow EMA constants.
#include <cmath>

#include "core/series.hpp"
#include "core/window.hpp"
#include "registry/factories.hpp"

namespace quorva::indicators {

namespace {

class Kama final : public CloseSeries<Kama> {
 public:
  Kama(std::size_t n, std::size_t fast, std::size_t slow)
      : closes_(n + 1),
        fast_(2.0 / (static_cast<double>(fast) + 1.0)),
        slow_(2.0 / (static_cast<double>(slow) + 1.0)) {}

  std::optional<double> step(double x) {
    closes_.push(x);
    if (!closes_.full()) return std::nullopt;
    double volatility = 0.0;
    for (std::size_t i = 1; i < closes_.size(); ++i)
      volatility += std::fabs(closes_[i] - closes_[i - 1]);
    const double change = std::fabs(x - closes_.oldest());
    const double er = volatility == 0.0 ? 0.0 : change / volatility;
    const double a = er * (fast_ - slow_) + slow_;
    const double sc = a * a;
    const double prev = has_value_ ? value_ : closes_.oldest();
    value_ = sc * (x - prev) + prev;
    has_value_ = true;
    return value_;
  }
  std::size_t warmup() const override { return closes_.capacity(); }

 private:
  Window<double> closes_;
  double fast_;
  double slow_;
  bool has_value_ = false;
  double value_ = 0.0;
};

}  // namespace

// The efficiency period sizes the window and so is bounded by MAX_PERIOD; the fast and slow
// periods only set constants.
Built make_kama(const Params& p) {
  QUORVA_CHECK(check_period(p.count(0)));
  if (p.count(1) == 0 || p.count(2) == 0) return Err{IndicatorError::zero_period()};
  if (!(p.count(1) < p.count(2)))
    return Err{IndicatorError::invalid_period("KAMA fast period must be strictly less than slow")};
  return make<Kama>(p.count(0), p.count(1), p.count(2));
}

}  // namespace quorva::indicators
