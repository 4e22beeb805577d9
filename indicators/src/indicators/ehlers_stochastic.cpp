// EhlersStochastic: a stochastic of the roofing-filtered close, smoothed by the two-pole smoother.
// Filter: the two-pole high-pass for 48 followed by the two-pole smoother for 10 (the roofing
// filter's customary periods), run from the first close. Once `period` filtered values are
// held: stoc = (f - ll) / (hh - ll) over them, or the previous stoc (from 0) when hh - ll is not
// above 0; the value is the two-pole smoother for 10 of stoc, which passes its first two inputs
// through. Warmup `period`.
#include <algorithm>

#include "core/highpass_state.hpp"
#include "core/series.hpp"
#include "core/two_pole_state.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

constexpr std::size_t kHighpassPeriod = 48;
constexpr std::size_t kSmoothPeriod = 10;

class EhlersStochastic final : public CloseSeries<EhlersStochastic> {
 public:
  explicit EhlersStochastic(std::size_t period)
      : hp_(kHighpassPeriod), roof_(kSmoothPeriod), smooth_(kSmoothPeriod), w_(period) {}

  std::optional<double> step(double x) {
    const double f = roof_.step(hp_.step(x));
    w_.push(f);
    if (!w_.full()) return std::nullopt;
    double hh = -1.7976931348623157e308;
    double ll = 1.7976931348623157e308;
    w_.for_each([&](double v) {
      hh = std::max(hh, v);
      ll = std::min(ll, v);
    });
    if (hh - ll > 0.0) stoc_ = (f - ll) / (hh - ll);
    return smooth_.step(stoc_);
  }
  std::size_t warmup() const override { return w_.capacity(); }

 private:
  HighpassState hp_;
  TwoPoleSmoother roof_;
  TwoPoleSmoother smooth_;
  Window<double> w_;
  double stoc_ = 0.0;
};

}  // namespace

Built make_ehlers_stochastic(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<EhlersStochastic>(period);
}

}  // namespace quorva::indicators
