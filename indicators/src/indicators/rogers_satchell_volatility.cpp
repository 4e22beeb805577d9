// RogersSatchellVolatility: the annualised drift-free Rogers-Satchell estimator in percent over
// `period` bars, per-bar term ln(H/C) ln(H/O) + ln(L/C) ln(L/O), value
// sqrt(periods per year) * sqrt(mean term) * 100. Bars with a price at or below 0 are skipped.
#include <algorithm>
#include <cmath>

#include "core/range_terms.hpp"
#include "core/series.hpp"
#include "core/sum_ring.hpp"

namespace quorva::indicators {

namespace {

class RogersSatchellVolatility final : public BarSeries<RogersSatchellVolatility> {
 public:
  RogersSatchellVolatility(std::size_t period, std::uint64_t per_year)
      : terms_(period), annual_(std::sqrt(static_cast<double>(per_year))) {}

  std::optional<double> step(const Candle& bar) {
    if (!positive_prices(bar)) return std::nullopt;
    terms_.push(rogers_satchell_term(bar));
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

Built make_rogers_satchell_volatility(Count period, Count periods_per_year) {
  QUORVA_CHECK(check_period(period));
  return make<RogersSatchellVolatility>(period, periods_per_year);
}

}  // namespace quorva::indicators
