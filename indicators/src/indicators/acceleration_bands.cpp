// AccelerationBands: Headley's bands. With the bar's relative range r = factor x (h - l) / (h + l)
// (0 when h + l = 0): upper = SMA(n) of h x (1 + r), lower = SMA(n) of l x (1 - r), middle =
// SMA(n) of the close.
#include <array>

#include "core/series.hpp"
#include "core/smoothing.hpp"

namespace quorva::indicators {

namespace {

class AccelerationBands final : public BarSeries<AccelerationBands> {
 public:
  AccelerationBands(std::size_t n, double factor)
      : upper_(n), middle_(n), lower_(n), factor_(factor) {}

  std::optional<double> step(const Candle& bar) {
    const double sum = bar.high + bar.low;
    const double r = sum == 0.0 ? 0.0 : factor_ * (bar.high - bar.low) / sum;
    const auto up = upper_.push(bar.high * (1.0 + r));
    const auto mid = middle_.push(bar.close);
    const auto lo = lower_.push(bar.low * (1.0 - r));
    if (!up) return std::nullopt;
    outs_[0].value = *up;
    outs_[1].value = *mid;
    outs_[2].value = *lo;
    return *up;
  }

  std::size_t warmup() const override { return upper_.ring().period(); }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  SmaState upper_;
  SmaState middle_;
  SmaState lower_;
  double factor_;
  std::array<Output, 3> outs_{{{"upper", 0.0}, {"middle", 0.0}, {"lower", 0.0}}};
};

}  // namespace

Built make_acceleration_bands(Count period, Real factor) {
  QUORVA_CHECK(check_period(period));
  QUORVA_CHECK(check_multiplier(factor));
  return make<AccelerationBands>(period, factor);
}

}  // namespace quorva::indicators
