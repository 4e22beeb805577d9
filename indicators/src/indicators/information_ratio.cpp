// InformationRatio: mean / sample standard deviation of the active return d = y - x over the
// last `period` steps; 0 when d does not vary.
#include <algorithm>
#include <cmath>

#include "core/pair_series.hpp"
#include "core/shifted_moments.hpp"

namespace quorva::indicators {

namespace {

class InformationRatio final : public PairSeries<InformationRatio> {
 public:
  explicit InformationRatio(std::size_t period) : m_(period) {}

  std::optional<double> step(double y, double x) {
    m_.push(y - x);
    if (!m_.full()) return std::nullopt;
    const auto& s = m_.moments();
    const double n = static_cast<double>(m_.size());
    const double mean = s.s1() / n;
    const double v = std::max(std::fma(n, -(mean * mean), s.s2()) / (n - 1.0), 0.0);
    if (v == 0.0) return 0.0;
    return (s.shift() + mean) / std::sqrt(v);
  }
  std::size_t warmup() const override { return m_.window().capacity(); }

 private:
  MovingMoments m_;
};

}  // namespace

Built make_information_ratio(Count period) {
  QUORVA_CHECK(check_period(period));
  if (period < 2) {
    return Err{IndicatorError::invalid_period("information ratio needs period >= 2")};
  }
  return make<InformationRatio>(period);
}

}  // namespace quorva::indicators
