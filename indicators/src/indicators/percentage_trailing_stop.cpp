// PercentageTrailingStop: a stop a fixed percentage of the close away from price, trailing
// on the trend side and flipping sides when the close crosses it.
#include <algorithm>
#include <cmath>

#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class PercentageTrailingStop final : public CloseSeries<PercentageTrailingStop> {
 public:
  explicit PercentageTrailingStop(double percent) : percent_(percent) {}

  std::optional<double> step(double x) {
    const double offset = std::fabs(x) * percent_ / 100.0;
    if (!seeded_) {
      seeded_ = true;
      long_ = true;
      stop_ = x - offset;
    } else if (long_) {
      if (x < stop_) {
        long_ = false;
        stop_ = x + offset;
      } else {
        stop_ = std::max(stop_, x - offset);
      }
    } else if (x > stop_) {
      long_ = true;
      stop_ = x - offset;
    } else {
      stop_ = std::min(stop_, x + offset);
    }
    return stop_;
  }

  std::size_t warmup() const override { return 1; }

 private:
  double percent_;
  bool seeded_ = false;
  bool long_ = true;
  double stop_ = 0.0;
};

}  // namespace

Built make_percentage_trailing_stop(Real percent) {
  // A percentage of 0 or below would put the stop on the wrong side of price.
  QUORVA_CHECK(check_multiplier(percent));
  return make<PercentageTrailingStop>(percent);
}

}  // namespace quorva::indicators
