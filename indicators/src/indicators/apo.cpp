// Apo: the absolute price oscillator, EMA(fast) - EMA(slow) once both are seeded.
#include "core/series.hpp"
#include "core/smoothing.hpp"

namespace quorva::indicators {

namespace {

class Apo final : public CloseSeries<Apo> {
 public:
  Apo(std::size_t fast, std::size_t slow) : fast_(fast), slow_(slow) {}

  // Both averages take every close before the check, so neither skips a value while the other is
  // still seeding; the result stays empty until both have one.
  std::optional<double> step(double x) {
    auto f = fast_.push(x);
    auto s = slow_.push(x);
    if (!f || !s) return std::nullopt;
    return *f - *s;
  }
  std::size_t warmup() const override { return slow_.period(); }

 private:
  EmaSeed fast_;
  EmaSeed slow_;
};

}  // namespace

Built make_apo(Count fast, Count slow) {
  QUORVA_CHECK(check_period(fast));
  QUORVA_CHECK(check_period(slow));
  // Equal periods are rejected as well as a fast period above the slow one.
  if (!(fast < slow))
    return Err{IndicatorError::invalid_period("APO fast period must be strictly less than slow")};
  return make<Apo>(fast, slow);
}

}  // namespace quorva::indicators
