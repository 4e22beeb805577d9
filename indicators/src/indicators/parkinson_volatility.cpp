// ParkinsonVolatility: the annualised high-low range estimator in percent over `period` bars,
// sqrt(periods per year) * sqrt(sum ln(H/L)^2 / (4 ln 2) / n) * 100. Bars with a price at or
// below 0 are skipped.
#include <algorithm>
#include <cmath>

#include "core/range_terms.hpp"
#include "core/series.hpp"
#include "core/sum_ring.hpp"

namespace quorva::indicators {

namespace {

class ParkinsonVolatility final : public BarSeries<ParkinsonVolatility> {
 public:
  ParkinsonVolatility(std::size_t period, std::uint64_t per_year)
      : terms_(period), annual_(std::sqrt(static_cast<double>(per_year))) {}

  std::optional<double> step(const Candle& bar) {
    if (!positive_prices(bar)) return std::nullopt;
    const double hl = std::log(bar.high / bar.low);
    terms_.push(hl * hl);
    if (!terms_.full()) return std::nullopt;
    const double n = static_cast<double>(terms_.period());
    return annual_ * std::sqrt(std::max(terms_.sum() * 0.3606737602222412 / n, 0.0)) * 100.0;
  }
  std::size_t warmup() const override { return terms_.period(); }

 private:
  SumRing terms_;  // running sum, re-summed exactly every 16 x period bars
  double annual_;
};

}  // namespace

Built make_parkinson_volatility(Count period, Count periods_per_year) {
  QUORVA_CHECK(check_period(period));
  return make<ParkinsonVolatility>(period, periods_per_year);
}

}  // namespace quorva::indicators
