// Smma: the smoothed (running) moving average. Seeded with the mean of the first n closes;
// afterwards value = (value * (n - 1) + x) / n in plain arithmetic.
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class Smma final : public CloseSeries<Smma> {
 public:
  explicit Smma(std::size_t period) : period_(period), n_(static_cast<double>(period)) {}

  std::optional<double> step(double x) {
    if (count_ < period_) {
      sum_ += x;
      if (++count_ < period_) return std::nullopt;
      value_ = sum_ / n_;
      return value_;
    }
    value_ = (value_ * (n_ - 1.0) + x) / n_;
    return value_;
  }
  std::size_t warmup() const override { return period_; }

 private:
  std::size_t period_;
  double n_;
  std::size_t count_ = 0;
  double sum_ = 0.0;
  double value_ = 0.0;
};

}  // namespace

Built make_smma(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<Smma>(period);
}

}  // namespace quorva::indicators
