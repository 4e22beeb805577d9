// McGinleyDynamic: seeded with the mean of the first n closes; afterwards, while both the close
// and the value are above 0, value += (x - value) / ((x / value)^4 * (0.6 * n)). Otherwise the
// value is repeated unchanged.
#include <cmath>

#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class McGinleyDynamic final : public CloseSeries<McGinleyDynamic> {
 public:
  explicit McGinleyDynamic(std::size_t period)
      : period_(period), k_(0.6 * static_cast<double>(period)) {}

  std::optional<double> step(double x) {
    if (count_ < period_) {
      sum_ += x;
      if (++count_ < period_) return std::nullopt;
      value_ = sum_ / static_cast<double>(period_);
      return value_;
    }
    if (x > 0.0 && value_ > 0.0) {
      const double r = x / value_;
      value_ = value_ + (x - value_) / (std::pow(r, 4.0) * k_);
    }
    return value_;
  }
  std::size_t warmup() const override { return period_; }

 private:
  std::size_t period_;
  double k_;
  std::size_t count_ = 0;
  double sum_ = 0.0;
  double value_ = 0.0;
};

}  // namespace

Built make_mc_ginley_dynamic(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<McGinleyDynamic>(period);
}

}  // namespace quorva::indicators
