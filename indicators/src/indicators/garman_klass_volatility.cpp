// GarmanKlassVolatility: the annualised Garman-Klass estimator in percent over `period` bars,
// per-bar term 0.5 ln(H/L)^2 - (2 ln 2 - 1) ln(C/O)^2, value
// sqrt(periods per year) * sqrt(mean term) * 100. Bars with a price at or below 0 are skipped.
#include <algorithm>
#include <cmath>

#include "core/range_terms.hpp"
#include "core/series.hpp"
#include "core/sum_ring.hpp"

namespace quorva::indicators {

namespace {

class GarmanKlassVolatility final : public BarSeries<GarmanKlassVolatility> {
 public:
  GarmanKlassVolatility(std::size_t period, std::uint64_t per_year)
      : terms_(period), annual_(std::sqrt(static_cast<double>(per_year))) {}

  std::optional<double> step(const Candle& bar) {
    if (!positive_prices(bar)) return std::nullopt;
    const double hl = std::log(bar.high / bar.low);
    const double co = std::log(bar.close / bar.open);
    terms_.push(0.5 * (hl * hl) - 0.3862943611198906 * (co * co));
    if (!terms_.full()) return std::nullopt;
    const double n = static_cast<double>(terms_.period());
    return annual_ * std::sqrt(std::max(terms_.sum() / n, 0.0)) * 100.0;
  }
  std::size_t warmup() const override { return terms_.period(); }

 private:
  SumRing terms_;  // running sum, re-summed exactly every 16 x period bars
  double annual_;
};

}  // namespace

Built make_garman_klass_volatility(Count period, Count periods_per_year) {
  QUORVA_CHECK(check_period(period));
  return make<GarmanKlassVolatility>(period, periods_per_year);
}

}  // namespace quorva::indicators
