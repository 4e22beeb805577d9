// ProjectionOscillator: the close's position between projection bands, x 100; 50 when the
// bands coincide. Over the last `period` bars the least-squares slopes of the highs and of the
// lows are taken (0 for a single bar); each bar's high and low are carried forward to the newest
// bar along their slope, and the upper band is the largest projected high, the lower band the
// smallest projected low. First value at bar `period`.
#include <algorithm>
#include <utility>

#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class ProjectionOscillator final : public BarSeries<ProjectionOscillator> {
 public:
  // sxx is the sum of squared distances of the positions 0..n-1 from their mean, n(n^2 - 1)/12.
  explicit ProjectionOscillator(std::size_t period)
      : bars_(period), n_(static_cast<double>(period)), sxx_(n_ * (n_ * n_ - 1.0) / 12.0) {}

  std::optional<double> step(const Candle& bar) {
    bars_.push({bar.high, bar.low});
    if (!bars_.full()) return std::nullopt;
    double mh = 0.0;
    double ml = 0.0;
    bars_.for_each([&](const std::pair<double, double>& b) {
      mh += b.first;
      ml += b.second;
    });
    mh /= n_;
    ml /= n_;
    double slope_h = 0.0;
    double slope_l = 0.0;
    if (sxx_ > 0.0) {
      const double mid = (n_ - 1.0) / 2.0;
      double i = 0.0;
      bars_.for_each([&](const std::pair<double, double>& b) {
        slope_h += (i - mid) * (b.first - mh);
        slope_l += (i - mid) * (b.second - ml);
        i += 1.0;
      });
      slope_h /= sxx_;
      slope_l /= sxx_;
    }
    double upper = -1.7976931348623157e308;
    double lower = 1.7976931348623157e308;
    double ahead = n_ - 1.0;
    bars_.for_each([&](const std::pair<double, double>& b) {
      upper = std::max(upper, b.first + slope_h * ahead);
      lower = std::min(lower, b.second + slope_l * ahead);
      ahead -= 1.0;
    });
    if (upper == lower) return 50.0;
    return 100.0 * (bar.close - lower) / (upper - lower);
  }
  std::size_t warmup() const override { return bars_.capacity(); }

 private:
  Window<std::pair<double, double>> bars_;
  double n_;
  double sxx_;
};

}  // namespace

Built make_projection_oscillator(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<ProjectionOscillator>(period);
}

}  // namespace quorva::indicators
