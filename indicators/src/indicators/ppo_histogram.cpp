// PpoHistogram: the PPO line minus its EMA(signal).
#include "core/series.hpp"
#include "core/smoothing.hpp"
#include "registry/factories.hpp"

namespace quorva::indicators {

namespace {

class PpoHistogram final : public CloseSeries<PpoHistogram> {
 public:
  PpoHistogram(std::size_t fast, std::size_t slow, std::size_t signal)
      : fast_(fast), slow_(slow), signal_(signal), warmup_(slow + signal - 1) {}

  std::optional<double> step(double x) {
    auto f = fast_.push(x);
    auto s = slow_.push(x);
    if (!f || !s) return std::nullopt;
    const double ppo = *s == 0.0 ? 0.0 : (*f - *s) * 100.0 / *s;
    auto sig = signal_.push(ppo);
    if (!sig) return std::nullopt;
    return ppo - *sig;
  }
  std::size_t warmup() const override { return warmup_; }

 private:
  EmaSeed fast_;
  EmaSeed slow_;
  EmaSeed signal_;
  std::size_t warmup_;
};

}  // namespace

Built make_ppo_histogram(const Params& p) {
  QUORVA_CHECK(check_period(p.count(0)));
  QUORVA_CHECK(check_period(p.count(1)));
  QUORVA_CHECK(check_period(p.count(2)));
  if (!(p.count(0) < p.count(1)))
    return Err{IndicatorError::invalid_period("PPO fast period must be < slow period")};
  return make<PpoHistogram>(p.count(0), p.count(1), p.count(2));
}

}  // namespace quorva::indicators
