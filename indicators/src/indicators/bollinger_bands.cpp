// BollingerBands: the mean of the last n closes plus and minus k population standard deviations.
#include <array>

#include "core/series.hpp"
#include "core/shifted_moments.hpp"

namespace quorva::indicators {

namespace {

class BollingerBands final : public CloseSeries<BollingerBands> {
 public:
  BollingerBands(std::size_t n, double k) : mm_(n), k_(k) {}

  std::optional<double> step(double x) {
    mm_.push(x);
    if (!mm_.full()) return std::nullopt;
    const double m = mm_.mean();
    const double sd = mm_.stddev();
    outs_[0].value = m + k_ * sd;
    outs_[1].value = m;
    outs_[2].value = m - k_ * sd;
    outs_[3].value = sd;
    return outs_[0].value;
  }

  std::size_t warmup() const override { return mm_.window().capacity(); }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  MovingMoments mm_;
  double k_;
  std::array<Output, 4> outs_{{{"upper", 0.0}, {"middle", 0.0}, {"lower", 0.0}, {"stddev", 0.0}}};
};

}  // namespace

Built make_bollinger_bands(Count period, Real k) {
  QUORVA_CHECK(check_period(period));
  QUORVA_CHECK(check_multiplier(k));
  return make<BollingerBands>(period, k);
}

}  // namespace quorva::indicators
