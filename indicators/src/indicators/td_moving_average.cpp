// TdMovingAverage: simple averages of the bar midpoint (h + l) / 2 over s1 and s2 bars (s1 < s2).
// Nothing is yielded until both are full; the value and st1 are the short average, st2 the long.
#include <array>

#include "core/order_stats.hpp"
#include "core/series.hpp"
#include "core/sum_ring.hpp"

namespace quorva::indicators {

namespace {

class TdMovingAverage final : public BarSeries<TdMovingAverage> {
 public:
  TdMovingAverage(std::size_t s1, std::size_t s2) : short_(s1), long_(s2) {}

  std::optional<double> step(const Candle& bar) {
    const double mid = midpoint(bar.high, bar.low);
    short_.push(mid);
    long_.push(mid);
    const auto st1 = short_.mean();
    const auto st2 = long_.mean();
    if (!st1 || !st2) return std::nullopt;
    outs_[0].value = *st1;
    outs_[1].value = *st2;
    return *st1;
  }
  std::span<const Output> outputs() const override { return outs_; }
  std::size_t warmup() const override { return long_.period(); }

 private:
  SumRing short_;
  SumRing long_;
  std::array<Output, 2> outs_{{{"st1", 0.0}, {"st2", 0.0}}};
};

}  // namespace

Built make_td_moving_average(Count short_period, Count long_period) {
  const std::uint64_t s1 = short_period;
  const std::uint64_t s2 = long_period;
  if (s1 == 0 || s2 == 0) return Err{IndicatorError::zero_period()};
  if (s1 >= s2) {
    return Err{IndicatorError::invalid_period(
        "TD moving average ST1 period must be strictly less than ST2")};
  }
  QUORVA_CHECK(check_period(s1));
  QUORVA_CHECK(check_period(s2));
  return make<TdMovingAverage>(s1, s2);
}

}  // namespace quorva::indicators
