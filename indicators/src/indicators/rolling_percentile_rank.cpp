// RollingPercentileRank: where the close ranks among the last `period` closes (itself
// included): (count below + half the count equal) / n * 100.
#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class RollingPercentileRank final : public CloseSeries<RollingPercentileRank> {
 public:
  explicit RollingPercentileRank(std::size_t period) : window_(period) {}

  std::optional<double> step(double x) {
    window_.push(x);
    if (!window_.full()) return std::nullopt;
    double below = 0.0;
    double equal = 0.0;
    window_.for_each([&](double v) {
      if (v < x) {
        below += 1.0;
      } else if (v == x) {
        equal += 1.0;
      }
    });
    return (below + 0.5 * equal) / static_cast<double>(window_.size()) * 100.0;
  }
  std::size_t warmup() const override { return window_.capacity(); }

 private:
  Window<double> window_;
};

}  // namespace

Built make_rolling_percentile_rank(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<RollingPercentileRank>(period);
}

}  // namespace quorva::indicators
