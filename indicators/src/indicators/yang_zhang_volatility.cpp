// YangZhangVolatility: the annualised Yang-Zhang estimator in percent over `period` bars. From
// the second bar on, each bar contributes its overnight return ln(O/Cp), its open-to-close return
// ln(C/O) and its Rogers-Satchell term; sigma^2 = var(overnight) + k var(open-to-close) +
// (1 - k) mean(RS), with sample variances and k = 0.34 / (1.34 + (n + 1)/(n - 1)); the value is
// sqrt(periods per year) * sqrt(sigma^2) * 100. Bars with a price at or below 0 are skipped.
#include <algorithm>
#include <cmath>

#include "core/log_return_state.hpp"
#include "core/range_terms.hpp"
#include "core/series.hpp"
#include "core/sum_ring.hpp"

namespace quorva::indicators {

namespace {

class YangZhangVolatility final : public BarSeries<YangZhangVolatility> {
 public:
  YangZhangVolatility(std::size_t period, std::uint64_t per_year)
      : overnight_(period),
        open_close_(period),
        rs_(period),
        annual_(std::sqrt(static_cast<double>(per_year))) {
    const double n = static_cast<double>(period);
    k_ = 0.34 / (1.34 + (n + 1.0) / (n - 1.0));
  }

  std::optional<double> step(const Candle& bar) {
    if (!positive_prices(bar)) return std::nullopt;
    const bool has_prev = has_prev_;
    const double prev_close = prev_close_;
    prev_close_ = bar.close;
    has_prev_ = true;
    if (!has_prev) return std::nullopt;
    overnight_.push(std::log(bar.open / prev_close));
    open_close_.push(std::log(bar.close / bar.open));
    rs_.push(rogers_satchell_term(bar));
    if (!rs_.full()) return std::nullopt;
    const std::size_t n = rs_.period();
    const double var = sample_variance(overnight_.moments(), n) +
                       k_ * sample_variance(open_close_.moments(), n) +
                       (1.0 - k_) * (rs_.sum() / static_cast<double>(n));
    return annual_ * std::sqrt(std::max(var, 0.0)) * 100.0;
  }
  std::size_t warmup() const override { return rs_.period() + 1; }

 private:
  MovingMoments overnight_;
  MovingMoments open_close_;
  SumRing rs_;  // running sum, re-summed exactly every 16 x period bars
  double annual_;
  double k_ = 0.0;
  bool has_prev_ = false;
  double prev_close_ = 0.0;
};

}  // namespace

Built make_yang_zhang_volatility(Count period, Count periods_per_year) {
  QUORVA_CHECK(check_period(period));
  if (period < 2) return Err{IndicatorError::invalid_period("Yang-Zhang period must be >= 2")};
  return make<YangZhangVolatility>(period, periods_per_year);
}

}  // namespace quorva::indicators
