// Kvo: the Klinger volume oscillator, fast minus slow EmaSeed of the volume force. With
// s = high + low + close, the trend is +1 when s rose, -1 when it fell, else unchanged (0 before
// the first move); the cumulative measure cm restarts from the previous s whenever the trend
// changes; vf = trend x volume x |2 x (s / cm - 1)| x 100, or 0 when cm is 0. The first bar only
// stores s. A bar whose volume force is not finite yields nothing and changes nothing.
#include <cmath>

#include "core/series.hpp"
#include "core/smoothing.hpp"

namespace quorva::indicators {

namespace {

class Kvo final : public BarSeries<Kvo> {
 public:
  Kvo(std::size_t fast, std::size_t slow) : fast_(fast), slow_(slow), warmup_(slow + 1) {}

  std::optional<double> step(const Candle& bar) {
    const double s = bar.high + bar.low + bar.close;
    if (!has_prev_) {
      if (!std::isfinite(s)) return std::nullopt;
      prev_s_ = s;
      has_prev_ = true;
      return std::nullopt;
    }
    int trend = trend_;
    if (s > prev_s_) trend = 1;
    if (s < prev_s_) trend = -1;
    const double cm = (trend == trend_ ? cm_ : prev_s_) + s;
    const double vf = cm == 0.0 ? 0.0
                                : static_cast<double>(trend) * bar.volume *
                                      std::fabs(2.0 * (s / cm - 1.0)) * 100.0;
    if (!std::isfinite(vf)) return std::nullopt;
    trend_ = trend;
    cm_ = cm;
    prev_s_ = s;
    auto f = fast_.push(vf);
    auto sl = slow_.push(vf);
    if (!f || !sl) return std::nullopt;
    return *f - *sl;
  }
  std::size_t warmup() const override { return warmup_; }

 private:
  EmaSeed fast_;
  EmaSeed slow_;
  std::size_t warmup_;
  bool has_prev_ = false;
  double prev_s_ = 0.0;
  int trend_ = 0;
  double cm_ = 0.0;
};

}  // namespace

Built make_kvo(Count fast, Count slow) {
  QUORVA_CHECK(check_period(fast));
  QUORVA_CHECK(check_period(slow));
  if (fast >= slow) return Err{IndicatorError::invalid_period("KVO needs fast < slow")};
  return make<Kvo>(fast, slow);
}

}  // namespace quorva::indicators
