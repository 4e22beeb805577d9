// MaEnvelope: the simple moving average of the close scaled up and down by a fraction.
#include <array>

#include "core/series.hpp"
#include "core/smoothing.hpp"

namespace quorva::indicators {

namespace {

class MaEnvelope final : public CloseSeries<MaEnvelope> {
 public:
  MaEnvelope(std::size_t n, double p) : sma_(n), p_(p) {}

  // Nothing is produced until the SMA holds period closes. For example, with SMA 100 and p 0.05,
  // the outputs are 105, 100 and 95, and the upper band is returned.
  std::optional<double> step(double x) {
    const auto s = sma_.push(x);
    if (!s) return std::nullopt;
    outs_[0].value = (1.0 + p_) * *s;
    outs_[1].value = *s;
    outs_[2].value = (1.0 - p_) * *s;
    return outs_[0].value;
  }

  // Warmup equals the SMA ring's period, the number of closes before the first value.
  std::size_t warmup() const override { return sma_.ring().period(); }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  SmaState sma_;
  double p_;
  std::array<Output, 3> outs_{{{"upper", 0.0}, {"middle", 0.0}, {"lower", 0.0}}};
};

}  // namespace

Built make_ma_envelope(Count period, Real fraction) {
  QUORVA_CHECK(check_period(period));
  QUORVA_CHECK(check_multiplier(fraction));
  return make<MaEnvelope>(period, fraction);
}

}  // namespace quorva::indicators
