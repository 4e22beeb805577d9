// DistanceSsd: the sum of squared distances between the two price paths normalised by the
// oldest pair of the last `period` steps, sum (y_i / y0 - x_i / x0)^2; 0 when y0 or x0 is 0.
#include <utility>

#include "core/pair_series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class DistanceSsd final : public PairSeries<DistanceSsd> {
 public:
  explicit DistanceSsd(std::size_t period) : window_(period) {}

  std::optional<double> step(double y, double x) {
    window_.push({y, x});
    if (!window_.full()) return std::nullopt;
    const double y0 = window_.oldest().first;
    const double x0 = window_.oldest().second;
    if (y0 == 0.0 || x0 == 0.0) return 0.0;
    double ssd = 0.0;
    window_.for_each([&](const std::pair<double, double>& p) {
      const double d = p.first / y0 - p.second / x0;
      ssd += d * d;
    });
    return ssd;
  }
  std::size_t warmup() const override { return window_.capacity(); }

 private:
  Window<std::pair<double, double>> window_;
};

}  // namespace

Built make_distance_ssd(Count period) {
  QUORVA_CHECK(check_period(period));
  if (period < 2) return Err{IndicatorError::invalid_period("distance SSD needs period >= 2")};
  return make<DistanceSsd>(period);
}

}  // namespace quorva::indicators
