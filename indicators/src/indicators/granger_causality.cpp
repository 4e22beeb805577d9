// GrangerCausality: the F statistic of whether p = `lag` past reference closes help predict the
// symbol's close beyond its own p past closes, over the n = period - p targets of the last
// `period` steps. Both regressions (with constant) are solved by normal equations;
// F = ((RSS_r - RSS_u) / p) / (RSS_u / (n - 2p - 1)), floored at 0 (NaN gives 0); 0 when either
// design is singular.
#include <cmath>
#include <utility>
#include <vector>

#include "core/least_squares.hpp"
#include "core/pair_series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class GrangerCausality final : public PairSeries<GrangerCausality> {
 public:
  GrangerCausality(std::size_t period, std::size_t lag)
      : window_(period), p_(lag), row_(2 * lag + 1), ls_(2 * lag + 1) {}

  std::optional<double> step(double y, double x) {
    window_.push({y, x});
    if (!window_.full()) return std::nullopt;
    const std::size_t period = window_.size();
    const std::size_t p = p_;
    const std::size_t n = period - p;

    double rss_r = 0.0, rss_u = 0.0;
    if (!fit(false, rss_r) || !fit(true, rss_u)) return 0.0;

    const double f =
        ((rss_r - rss_u) / static_cast<double>(p)) / (rss_u / static_cast<double>(n - 2 * p - 1));
    if (std::isnan(f) || f < 0.0) return 0.0;
    return f;
  }
  std::size_t warmup() const override { return window_.capacity(); }

 private:
  // Regresses y_t on (1, y_{t-1}, .., y_{t-p}) and, unrestricted, (x_{t-1}, .., x_{t-p});
  // false when the design is singular.
  bool fit(bool with_x, double& rss) {
    const std::size_t period = window_.size();
    ls_.begin(with_x ? 2 * p_ + 1 : p_ + 1);
    for (std::size_t t = p_; t < period; ++t) ls_.add_row(fill_row(t, with_x), window_[t].first);
    if (!ls_.solve()) return false;
    rss = 0.0;
    for (std::size_t t = p_; t < period; ++t) {
      const double e = window_[t].first - ls_.fit(fill_row(t, with_x));
      rss += e * e;
    }
    return true;
  }

  const double* fill_row(std::size_t t, bool with_x) {
    row_[0] = 1.0;
    for (std::size_t j = 1; j <= p_; ++j) row_[j] = window_[t - j].first;
    if (with_x) {
      for (std::size_t j = 1; j <= p_; ++j) row_[p_ + j] = window_[t - j].second;
    }
    return row_.data();
  }

  Window<std::pair<double, double>> window_;
  std::size_t p_;
  std::vector<double> row_;
  LeastSquares ls_;
};

}  // namespace

// After the rules on the lag, a window above MAX_PERIOD, or an unrestricted regression whose
// (2 lag + 1)^2 normal matrix would exceed MAX_PERIOD elements, is rejected with the common
// message.
Built make_granger_causality(Count period, Count lag) {
  if (lag < 1) return Err{IndicatorError::invalid_period("granger causality needs lag >= 1")};
  if (lag > MAX_PERIOD) return Err{IndicatorError::max_period()};
  if (period < 3 * lag + 2) {
    return Err{IndicatorError::invalid_period("granger causality needs period >= 3*lag + 2")};
  }
  QUORVA_CHECK(check_period(period));
  if (2 * lag + 1 > 4096) return Err{IndicatorError::max_period()};  // 4096^2 = MAX_PERIOD
  return make<GrangerCausality>(period, lag);
}

}  // namespace quorva::indicators
