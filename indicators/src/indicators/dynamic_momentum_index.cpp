// DynamicMomentumIndex: Chande's RSI with a volatility-adaptive look-back. The population
// standard deviation of the last 5 closes is compared with its SMA over 10 values; the look-back
// is round(14 / (sd / average sd)), bounded to [5, 30] (30 when sd is 0, 14 when the average is
// 0). The value is the relative strength of the plain sums of gains G and losses L over that many
// latest changes, 100 * G / (G + L), or 50 when both are 0. The last 31 closes are kept, and
// values start once they are there (warmup 31).
#include <algorithm>
#include <cmath>

#include "core/series.hpp"
#include "core/shifted_moments.hpp"
#include "core/smoothing.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

constexpr std::size_t kSdWindow = 5;
constexpr std::size_t kSdAverage = 10;
constexpr double kBasePeriod = 14.0;
constexpr std::size_t kMinPeriod = 5;
constexpr std::size_t kMaxPeriod = 30;

class DynamicMomentumIndex final : public CloseSeries<DynamicMomentumIndex> {
 public:
  DynamicMomentumIndex() : closes_(kMaxPeriod + 1), sd_(kSdWindow), sd_avg_(kSdAverage) {}

  std::optional<double> step(double x) {
    closes_.push(x);
    sd_.push(x);
    std::optional<double> avg;
    if (sd_.full()) {
      sd_now_ = sd_.stddev();
      avg = sd_avg_.push(sd_now_);
    }
    if (!avg || !closes_.full()) return std::nullopt;
    std::size_t td = static_cast<std::size_t>(kBasePeriod);
    if (*avg != 0.0) {
      if (sd_now_ == 0.0) {
        td = kMaxPeriod;
      } else {
        // Deviations that overflow (closes near the largest double) give an undefined ratio:
        // the base look-back is kept, as when the average is 0.
        const double r = std::round(kBasePeriod / (sd_now_ / *avg));
        td = std::isnan(r)                          ? static_cast<std::size_t>(kBasePeriod)
             : r >= static_cast<double>(kMaxPeriod) ? kMaxPeriod
             : r <= static_cast<double>(kMinPeriod) ? kMinPeriod
                                                    : static_cast<std::size_t>(r);
      }
    }
    double gains = 0.0, losses = 0.0;
    for (std::size_t i = closes_.size() - td; i < closes_.size(); ++i) {
      const double d = closes_[i] - closes_[i - 1];
      if (d > 0.0) gains += d;
      if (d < 0.0) losses += -d;
    }
    if (gains + losses == 0.0) return 50.0;
    return 100.0 * gains / (gains + losses);
  }
  std::size_t warmup() const override { return kMaxPeriod + 1; }

 private:
  Window<double> closes_;
  MovingMoments sd_;
  SmaState sd_avg_;
  double sd_now_ = 0.0;
};

}  // namespace

// The period parameter is checked like every period but the look-back constants are fixed.
Built make_dynamic_momentum_index(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<DynamicMomentumIndex>();
}

}  // namespace quorva::indicators
