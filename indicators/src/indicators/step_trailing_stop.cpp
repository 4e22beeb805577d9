// StepTrailingStop: a stop one step away from the first close that trails the close only in
// whole steps. Long: while the close stays at or above the stop, the stop rises by the largest
// whole number of steps that keeps it at or below close - step; a close below the stop turns
// short with the stop at close + step. Short mirrors it.
#include <cmath>

#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class StepTrailingStop final : public CloseSeries<StepTrailingStop> {
 public:
  explicit StepTrailingStop(double step) : step_(step) {}

  std::optional<double> step(double x) {
    if (!seeded_) {
      seeded_ = true;
      long_ = true;
      stop_ = x - step_;
    } else if (long_) {
      if (x < stop_) {
        long_ = false;
        stop_ = x + step_;
      } else {
        const double steps = std::floor((x - step_ - stop_) / step_);
        if (steps >= 1.0) stop_ += step_ * steps;
      }
    } else if (x > stop_) {
      long_ = true;
      stop_ = x - step_;
    } else {
      const double steps = std::floor((stop_ - x - step_) / step_);
      if (steps >= 1.0) stop_ -= step_ * steps;
    }
    return stop_;
  }

  std::size_t warmup() const override { return 1; }

 private:
  double step_;
  bool seeded_ = false;
  bool long_ = true;
  double stop_ = 0.0;
};

}  // namespace

Built make_step_trailing_stop(Real step) {
  QUORVA_CHECK(check_multiplier(step));
  return make<StepTrailingStop>(step);
}

}  // namespace quorva::indicators
