// VerticalHorizontalFilter: (highest close - lowest close) over the last n closes divided by the
// sum of the last n absolute close-to-close changes (n + 1 closes); 0 when that sum is 0.
#include <cmath>

#include "core/series.hpp"
#include "core/sum_ring.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class VerticalHorizontalFilter final : public CloseSeries<VerticalHorizontalFilter> {
 public:
  explicit VerticalHorizontalFilter(std::size_t n) : closes_(n), changes_(n), n_(n) {}

  std::optional<double> step(double x) {
    if (!closes_.empty()) changes_.push(std::fabs(x - closes_.newest()));
    closes_.push(x);
    if (!changes_.full()) return std::nullopt;
    double hi = -1.7976931348623157e308;
    double lo = 1.7976931348623157e308;
    closes_.for_each([&](double v) {
      if (v > hi) hi = v;
      if (v < lo) lo = v;
    });
    const double path = changes_.sum();
    if (!(path > 0.0)) return 0.0;
    return (hi - lo) / path;
  }
  std::size_t warmup() const override { return n_ + 1; }

 private:
  Window<double> closes_;
  SumRing changes_;
  std::size_t n_;
};

}  // namespace

Built make_vertical_horizontal_filter(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<VerticalHorizontalFilter>(period);
}

}  // namespace quorva::indicators
