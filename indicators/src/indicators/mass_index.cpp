// MassIndex: the sum over `sum period` bars of the ratio of a single to a double exponential
// average of the bar range. The ratio window keeps a plain running sum (the evicted ratio
// subtracted).
#include <cmath>

#include "core/series.hpp"
#include "core/smoothing.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class MassIndex final : public BarSeries<MassIndex> {
 public:
  MassIndex(std::size_t ema, std::size_t sum)
      : e1_(ema), e2_(ema), ratios_(sum), warmup_(2 * ema + sum - 2) {}

  std::optional<double> step(const Candle& bar) {
    const double r = bar.high - bar.low;
    if (!std::isfinite(r)) return std::nullopt;
    auto a = e1_.push(r);
    if (!a) return std::nullopt;
    auto b = e2_.push(*a);
    if (!b) return std::nullopt;
    const double ratio = *b == 0.0 ? 1.0 : *a / *b;
    if (auto old = ratios_.push(ratio)) sum_ -= *old;
    sum_ += ratio;
    if (!ratios_.full()) return std::nullopt;
    return sum_;
  }
  std::size_t warmup() const override { return warmup_; }

 private:
  EmaSeed e1_;
  EmaSeed e2_;
  Window<double> ratios_;
  double sum_ = 0.0;
  std::size_t warmup_;
};

}  // namespace

Built make_mass_index(Count ema_period, Count sum_period) {
  QUORVA_CHECK(check_period(ema_period));
  QUORVA_CHECK(check_period(sum_period));
  return make<MassIndex>(ema_period, sum_period);
}

}  // namespace quorva::indicators
