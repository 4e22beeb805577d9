// GeometricMa: exp of the mean log close over the window. Only finite closes above 0 are
// accepted; others are skipped like non-finite ones. The running sum of logs is re-summed
// exactly every `period` updates.
#include <cmath>

#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class GeometricMa final : public CloseSeries<GeometricMa> {
 public:
  explicit GeometricMa(std::size_t period) : logs_(period) {}

  std::optional<double> step(double x) {
    if (!(x > 0.0)) return std::nullopt;
    const double l = std::log(x);
    if (auto old = logs_.push(l)) {
      sum_ = sum_ + (l - *old);
    } else {
      sum_ = sum_ + l;
    }
    if (++since_resum_ == logs_.capacity()) {
      double s = 0.0;
      logs_.for_each([&](double v) { s += v; });
      sum_ = s;
      since_resum_ = 0;
    }
    if (!logs_.full()) return std::nullopt;
    return std::exp(sum_ / static_cast<double>(logs_.capacity()));
  }
  std::size_t warmup() const override { return logs_.capacity(); }

 private:
  Window<double> logs_;
  double sum_ = 0.0;
  std::size_t since_resum_ = 0;
};

}  // namespace

Built make_geometric_ma(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<GeometricMa>(period);
}

}  // namespace quorva::indicators
