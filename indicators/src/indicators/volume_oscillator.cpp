// VolumeOscillator: the fast simple average of the volume against the slow one, as a
// percentage of the slow one, 100 x (fast - slow) / slow; 0 while the slow average is 0.
#include "core/series.hpp"
#include "core/smoothing.hpp"
#include "registry/factories.hpp"

namespace quorva::indicators {

namespace {

class VolumeOscillator final : public BarSeries<VolumeOscillator> {
 public:
  VolumeOscillator(std::size_t fast, std::size_t slow) : fast_(fast), slow_(slow), n_(slow) {}

  std::optional<double> step(const Candle& bar) {
    auto f = fast_.push(bar.volume);
    auto s = slow_.push(bar.volume);
    if (!f || !s) return std::nullopt;
    if (*s == 0.0) return 0.0;
    return 100.0 * (*f - *s) / *s;
  }
  std::size_t warmup() const override { return n_; }

 private:
  SmaState fast_;
  SmaState slow_;
  std::size_t n_;
};

}  // namespace

Built make_volume_oscillator(const Params& p) {
  QUORVA_CHECK(check_period(p.count(0)));
  QUORVA_CHECK(check_period(p.count(1)));
  if (p.count(0) >= p.count(1)) {
    return Err{IndicatorError::invalid_period("VolumeOscillator needs fast < slow")};
  }
  return make<VolumeOscillator>(p.count(0), p.count(1));
}

}  // namespace quorva::indicators
