// MidPoint: the overflow-safe midpoint of the highest and lowest close of the window.
#include <algorithm>

#include "core/order_stats.hpp"
#include "core/series.hpp"
#include "core/window.hpp"
#include "registry/factories.hpp"

namespace quorva::indicators {

namespace {

class MidPoint final : public CloseSeries<MidPoint> {
 public:
  explicit MidPoint(std::size_t period) : window_(period) {}

  std::optional<double> step(double x) {
    window_.push(x);
    if (!window_.full()) return std::nullopt;
    double hi = -1.7976931348623157e308;
    double lo = 1.7976931348623157e308;
    window_.for_each([&](double v) {
      hi = std::max(hi, v);
      lo = std::min(lo, v);
    });
    return midpoint(hi, lo);
  }
  std::size_t warmup() const override { return window_.capacity(); }

 private:
  Window<double> window_;
};

}  // namespace

Built make_mid_point(const Params& p) {
  QUORVA_CHECK(check_period(p.count(0)));
  return make<MidPoint>(p.count(0));
}

}  // namespace quorva::indicators
