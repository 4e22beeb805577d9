// VwapStdDevBands: the volume-weighted mean of the typical price since the first bar, plus and
// minus k volume-weighted standard deviations. The sums are kept around the first typical price K
// so that a high price level does not cancel the variance away.
#include <algorithm>
#include <array>
#include <cmath>

#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class VwapStdDevBands final : public BarSeries<VwapStdDevBands> {
 public:
  explicit VwapStdDevBands(double k) : k_(k) {}

  std::optional<double> step(const Candle& bar) {
    const double tp = (bar.high + bar.low + bar.close) / 3.0;
    if (!k_set_) {
      shift_ = tp;
      k_set_ = true;
    }
    const double d = tp - shift_;
    v_ += bar.volume;
    s1_ += bar.volume * d;
    s2_ += bar.volume * (d * d);
    if (v_ == 0.0) return std::nullopt;
    const double m = s1_ / v_;
    const double vwap = shift_ + m;
    const double sd = std::sqrt(std::max(s2_ / v_ - m * m, 0.0));
    outs_[0].value = vwap + k_ * sd;
    outs_[1].value = vwap;
    outs_[2].value = vwap - k_ * sd;
    outs_[3].value = sd;
    return outs_[0].value;
  }

  std::size_t warmup() const override { return 1; }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  double k_;
  bool k_set_ = false;
  double shift_ = 0.0;
  double v_ = 0.0;
  double s1_ = 0.0;
  double s2_ = 0.0;
  std::array<Output, 4> outs_{{{"upper", 0.0}, {"middle", 0.0}, {"lower", 0.0}, {"stddev", 0.0}}};
};

}  // namespace

Built make_vwap_std_dev_bands(Real k) {
  QUORVA_CHECK(check_multiplier(k));
  return make<VwapStdDevBands>(k);
}

}  // namespace quorva::indicators
