// BomarBands: bands around the mean of the last n closes, wide enough to cover the given share of
// the window's relative deviations |x - m| / |m| (the coverage quantile of their sorted values).
#include <array>
#include <cmath>
#include <vector>

#include "core/order_stats.hpp"
#include "core/quantile.hpp"
#include "core/scratch.hpp"
#include "core/series.hpp"
#include "core/sum_ring.hpp"

namespace quorva::indicators {

namespace {

class BomarBands final : public CloseSeries<BomarBands> {
 public:
  BomarBands(std::size_t n, double coverage)
      : ring_(n), scratch_(bounded_scratch(n)), coverage_(coverage) {}

  std::optional<double> step(double x) {
    ring_.push(x);
    const auto mean = ring_.mean();
    if (!mean) return std::nullopt;
    const double m = *mean;
    const double am = std::fabs(m);
    const std::size_t n = ring_.period();
    fit(scratch_, n);
    for (std::size_t k = 0; k < n; ++k) {
      scratch_[k] = am == 0.0 ? 0.0 : std::fabs(ring_.back(k) - m) / am;
    }
    sort_total(scratch_);
    const double w = interpolated_quantile(scratch_, coverage_);
    outs_[0].value = m + am * w;
    outs_[1].value = m;
    outs_[2].value = m - am * w;
    return outs_[0].value;
  }

  std::size_t warmup() const override { return ring_.period(); }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  SumRing ring_;
  std::vector<double> scratch_;
  double coverage_;
  std::array<Output, 3> outs_{{{"upper", 0.0}, {"middle", 0.0}, {"lower", 0.0}}};
};

}  // namespace

Built make_bomar_bands(Count period, Real coverage) {
  QUORVA_CHECK(check_period(period));
  const double c = coverage;
  if (!std::isfinite(c) || !(c > 0.0) || !(c <= 1.0)) {
    return Err{IndicatorError::invalid_parameter(
        "bomar bands coverage must be a finite value in (0.0, 1.0]")};
  }
  return make<BomarBands>(period, c);
}

}  // namespace quorva::indicators
