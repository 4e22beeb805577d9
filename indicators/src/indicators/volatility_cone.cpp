// VolatilityCone: r = ln(c / c1) from the second bar on; sigma = sample standard deviation
// (divisor w - 1) of the last w returns, from shifted moments re-centred every w returns; the
// last L values of sigma are kept. Once L are kept it yields sigma with current = sigma, the
// min, median and max of the kept values and percentile = 100 x (kept values <= sigma) / L.
// A log return needs positive closes: a bar whose close is not above 0 is skipped like an
// invalid bar, so no infinite or NaN return ever enters the window.
#include <array>
#include <vector>

#include "core/log_return_state.hpp"
#include "core/order_stats.hpp"
#include "core/scratch.hpp"
#include "core/series.hpp"
#include "core/shifted_moments.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class VolatilityCone final : public BarSeries<VolatilityCone> {
 public:
  VolatilityCone(std::size_t w, std::size_t history)
      : returns_(w), sigmas_(history), sorted_(bounded_scratch(history)), warmup_(w + history) {}

  std::optional<double> step(const Candle& bar) {
    if (!positive_close(bar.close)) return std::nullopt;
    auto r = prev_.push(bar.close);
    if (!r) return std::nullopt;
    returns_.push(*r);
    if (!returns_.full()) return std::nullopt;
    const double sigma = sample_stddev(returns_.moments(), returns_.size());
    sigmas_.push(sigma);
    if (!sigmas_.full()) return std::nullopt;
    fit(sorted_, sigmas_.size());
    std::size_t i = 0;
    std::size_t at_most = 0;
    sigmas_.for_each([&](double s) {
      sorted_[i++] = s;
      if (s <= sigma) ++at_most;
    });
    sort_total(sorted_);
    outs_[0].value = sigma;
    outs_[1].value = sorted_.front();
    outs_[2].value = median_sorted(sorted_);
    outs_[3].value = sorted_.back();
    outs_[4].value = 100.0 * static_cast<double>(at_most) / static_cast<double>(sorted_.size());
    return sigma;
  }
  std::span<const Output> outputs() const override { return outs_; }
  std::size_t warmup() const override { return warmup_; }

 private:
  LogReturnState prev_;
  MovingMoments returns_;
  Window<double> sigmas_;
  std::vector<double> sorted_;
  std::size_t warmup_;
  std::array<Output, 5> outs_{
      {{"current", 0.0}, {"min", 0.0}, {"median", 0.0}, {"max", 0.0}, {"percentile", 0.0}}};
};

}  // namespace

Built make_volatility_cone(Count window, Count history) {
  QUORVA_CHECK(check_period(window));
  QUORVA_CHECK(check_period(history));
  if (window < 2 || history < 2)
    return Err{
        IndicatorError::invalid_period("volatility cone window and lookback must both be >= 2")};
  return make<VolatilityCone>(window, history);
}

}  // namespace quorva::indicators
