// AdaptiveRsi: an RSI whose gain and loss averages move with a Kaufman-style smoothing constant
// sc = (ER * (2/3 - 2/31) + 2/31)^2, ER = |x - close `period` steps back| / sum of the last
// `period` absolute changes (clamped to [0, 1]; sc = (2/31)^2 when that sum is 0). Seeded with
// the plain means of the first `period` gains and losses.
#include <algorithm>
#include <cmath>

#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class AdaptiveRsi final : public CloseSeries<AdaptiveRsi> {
 public:
  explicit AdaptiveRsi(std::size_t period) : closes_(period + 1), moves_(period), period_(period) {}

  std::optional<double> step(double x) {
    if (closes_.empty()) {
      closes_.push(x);
      return std::nullopt;
    }
    const double d = x - closes_.newest();
    closes_.push(x);
    const double a = std::fabs(d);
    if (auto old = moves_.push(a)) volatility_ -= *old;
    volatility_ += a;
    const double gain = d > 0.0 ? d : 0.0;
    const double loss = d < 0.0 ? -d : 0.0;
    if (changes_ < period_) {
      gain_ += gain;
      loss_ += loss;
      if (++changes_ < period_) return std::nullopt;
      gain_ /= static_cast<double>(period_);
      loss_ /= static_cast<double>(period_);
    } else {
      double sc = 0.004162330905306971;
      if (volatility_ != 0.0) {
        const double er = std::clamp(std::fabs(x - closes_.oldest()) / volatility_, 0.0, 1.0);
        const double k = er * 0.6021505376344085 + 0.06451612903225806;
        sc = k * k;
      }
      gain_ = sc * (gain - gain_) + gain_;
      loss_ = sc * (loss - loss_) + loss_;
    }
    const double total = gain_ + loss_;
    if (total == 0.0) return 50.0;
    return 100.0 * gain_ / total;
  }
  std::size_t warmup() const override { return period_ + 1; }

 private:
  Window<double> closes_;
  Window<double> moves_;
  std::size_t period_;
  std::size_t changes_ = 0;
  double volatility_ = 0.0;
  double gain_ = 0.0;
  double loss_ = 0.0;
};

}  // namespace

Built make_adaptive_rsi(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<AdaptiveRsi>(period);
}

}  // namespace quorva::indicators
