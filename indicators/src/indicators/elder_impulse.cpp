// ElderImpulse: +1 when both the exponential average of the close and the MACD histogram
// (EMA(fast) - EMA(slow) minus its EMA(signal)) rose since the previous close, -1 when both fell,
// 0 otherwise. All averages are seeded with the mean of their first inputs; the first value comes
// one close after both lines exist, at max(ema, max(fast, slow) + signal - 1) + 1.
#include <algorithm>

#include "core/series.hpp"
#include "core/smoothing.hpp"

namespace quorva::indicators {

namespace {

class ElderImpulse final : public CloseSeries<ElderImpulse> {
 public:
  ElderImpulse(std::size_t ema, std::size_t fast, std::size_t slow, std::size_t signal)
      : ema_(ema),
        fast_(fast),
        slow_(slow),
        signal_(signal),
        warmup_(std::max(ema, std::max(fast, slow) + signal - 1) + 1) {}

  std::optional<double> step(double x) {
    const auto e = ema_.push(x);
    const auto f = fast_.push(x);
    const auto s = slow_.push(x);
    if (!f || !s) return std::nullopt;
    const double macd = *f - *s;
    const auto sig = signal_.push(macd);
    if (!e || !sig) return std::nullopt;
    const double hist = macd - *sig;
    const bool had = has_prev_;
    const double pe = prev_ema_;
    const double ph = prev_hist_;
    has_prev_ = true;
    prev_ema_ = *e;
    prev_hist_ = hist;
    if (!had) return std::nullopt;
    if (*e > pe && hist > ph) return 1.0;
    if (*e < pe && hist < ph) return -1.0;
    return 0.0;
  }
  std::size_t warmup() const override { return warmup_; }

 private:
  EmaSeed ema_;
  EmaSeed fast_;
  EmaSeed slow_;
  EmaSeed signal_;
  std::size_t warmup_;
  bool has_prev_ = false;
  double prev_ema_ = 0.0;
  double prev_hist_ = 0.0;
};

}  // namespace

Built make_elder_impulse(Count ema_period, Count fast, Count slow, Count signal) {
  for (Count n : {ema_period, fast, slow, signal}) QUORVA_CHECK(check_period(n));
  return make<ElderImpulse>(ema_period, fast, slow, signal);
}

}  // namespace quorva::indicators
