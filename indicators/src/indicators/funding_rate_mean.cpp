// FundingRateMean: the mean of the last `period` funding rates. The new rate is added before the
// oldest leaves, and every `period` pushes the sum is re-summed exactly over all values then held
// (the leaving one included) so that rounding cannot drift.
#include "core/feed_series.hpp"
#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class FundingRateMean final : public DerivsSeries<FundingRateMean> {
 public:
  // One slot beyond the period keeps the value that leaves during an update.
  explicit FundingRateMean(std::size_t period) : rates_(period + 1), period_(period) {}

  std::optional<double> step(const DerivativesTick& t) {
    const double f = t.funding_rate;
    // The oldest of period + 1 slots left the average at the previous update; it drops out here.
    rates_.push(f);
    sum_ += f;
    if (++since_ == period_) {
      double s = 0.0;
      rates_.for_each([&](double v) { s += v; });
      sum_ = s;
      since_ = 0;
    }
    if (rates_.size() > period_) sum_ -= rates_.oldest();
    if (rates_.size() < period_) return std::nullopt;
    return sum_ / static_cast<double>(period_);
  }
  std::size_t warmup() const override { return period_; }

 private:
  Window<double> rates_;
  std::size_t period_;
  std::size_t since_ = 0;
  double sum_ = 0.0;
};

}  // namespace

Built make_funding_rate_mean(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<FundingRateMean>(period);
}

}  // namespace quorva::indicators
