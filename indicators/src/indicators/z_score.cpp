// ZScore: the close's distance from the mean of the last `period` closes, in population
// standard deviations; 0 when the window has no spread.
#include "core/series.hpp"
#include "core/shifted_moments.hpp"

namespace quorva::indicators {

namespace {

class ZScore final : public CloseSeries<ZScore> {
 public:
  explicit ZScore(std::size_t period) : moments_(period) {}

  std::optional<double> step(double x) {
    moments_.push(x);
    if (!moments_.full()) return std::nullopt;
    const double sd = moments_.stddev();
    if (sd == 0.0) return 0.0;
    return (x - moments_.mean()) / sd;
  }
  std::size_t warmup() const override { return moments_.window().capacity(); }

 private:
  MovingMoments moments_;
};

}  // namespace

Built make_z_score(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<ZScore>(period);
}

}  // namespace quorva::indicators
