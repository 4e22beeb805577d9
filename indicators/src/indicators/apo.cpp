// Apo: the absolute price oscillator, EMA(fast) - EMA(slow) once both are seeded.
#include "core/series.hpp"
#include "core/smoothing.hpp"
#include "registry/factories.hpp"

namespace quorva::indicators {

namespace {

class Apo final : public CloseSeries<Apo> {
 public:
  Apo(std::size_t fast, std::size_t slow) : fast_(fast), slow_(slow) {}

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

Built make_apo(const Params& p) {
  QUORVA_CHECK(check_period(p.count(0)));
  QUORVA_CHECK(check_period(p.count(1)));
  if (!(p.count(0) < p.count(1)))
    return Err{IndicatorError::invalid_period("APO fast period must be strictly less than slow")};
  return make<Apo>(p.count(0), p.count(1));
}

}  // namespace quorva::indicators
