// Pgo: the "pretty good oscillator", the close's distance from its simple average over `period`
// closes in units of Wilder's average true range over the same period; 0 when that range is 0.
// Both averages have their first value at bar `period`.
#include "core/series.hpp"
#include "core/smoothing.hpp"
#include "core/true_range.hpp"

namespace quorva::indicators {

namespace {

class Pgo final : public BarSeries<Pgo> {
 public:
  explicit Pgo(std::size_t period) : sma_(period), atr_(period), period_(period) {}

  std::optional<double> step(const Candle& bar) {
    auto s = sma_.push(bar.close);
    auto a = atr_.push(bar);
    if (!s || !a) return std::nullopt;
    if (*a == 0.0) return 0.0;
    return (bar.close - *s) / *a;
  }
  std::size_t warmup() const override { return period_; }

 private:
  SmaState sma_;
  AtrState atr_;
  std::size_t period_;
};

}  // namespace

Built make_pgo(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<Pgo>(period);
}

}  // namespace quorva::indicators
