// Ppo: the percentage price oscillator, (EMA(fast) - EMA(slow)) * 100 / EMA(slow), or 0 when
// the slow average is 0.
#include "core/macd_lines.hpp"
#include "core/series.hpp"
#include "core/smoothing.hpp"

namespace quorva::indicators {

namespace {

// Both EMAs are pushed on every close so that neither falls behind the other.
class Ppo final : public CloseSeries<Ppo> {
 public:
  Ppo(std::size_t fast, std::size_t slow) : fast_(fast), slow_(slow) {}

  std::optional<double> step(double x) {
    auto f = fast_.push(x);
    auto s = slow_.push(x);
    // The fast EMA is ready first, so nothing is returned until the slow one also has a value.
    if (!f || !s) return std::nullopt;
    return PercentDifference{}(*f, *s);
  }
  // make_ppo requires fast < slow, so the slow EMA decides when the first value appears.
  std::size_t warmup() const override { return slow_.period(); }

 private:
  EmaSeed fast_;
  EmaSeed slow_;
};

}  // namespace

Built make_ppo(Count fast, Count slow) {
  QUORVA_CHECK(check_period(fast));
  QUORVA_CHECK(check_period(slow));
  // Equal periods are rejected too, for example 12 and 12.
  if (!(fast < slow))
    return Err{IndicatorError::invalid_period("PPO fast period must be < slow period")};
  return make<Ppo>(fast, slow);
}

}  // namespace quorva::indicators
