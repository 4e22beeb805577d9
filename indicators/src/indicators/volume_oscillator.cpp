// VolumeOscillator: the fast simple average of the volume against the slow one, as a
// percentage of the slow one, 100 x (fast - slow) / slow; 0 while the slow average is 0.
#include "core/series.hpp"
#include "core/smoothing.hpp"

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

Built make_volume_oscillator(Count fast, Count slow) {
  QUORVA_CHECK(check_period(fast));
  QUORVA_CHECK(check_period(slow));
  if (fast >= slow) {
    return Err{IndicatorError::invalid_period("VolumeOscillator needs fast < slow")};
  }
  return make<VolumeOscillator>(fast, slow);
}

}  // namespace quorva::indicators
