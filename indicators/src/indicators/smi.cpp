// Smi: the stochastic momentum index. The close's distance from the midpoint of the range of
// the last `a` bars, and that range, are each smoothed twice by EmaSeed (b, then c); the value is
// 100 x D / (0.5 x R) while R > 0, else the previous value again.
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/order_stats.hpp"
#include "core/series.hpp"
#include "core/smoothing.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class Smi final : public BarSeries<Smi> {
 public:
  Smi(std::size_t a, std::size_t b, std::size_t c)
      : bars_(a), d1_(b), d2_(c), r1_(b), r2_(c), warmup_(a + b + c - 2) {}

  std::optional<double> step(const Candle& bar) {
    bars_.push({bar.high, bar.low});
    if (!bars_.full()) return std::nullopt;
    double hh = -1.7976931348623157e308;
    double ll = 1.7976931348623157e308;
    bars_.for_each([&](const std::pair<double, double>& x) {
      hh = std::max(hh, x.first);
      ll = std::min(ll, x.second);
    });
    const double d = bar.close - midpoint(hh, ll);
    const double r = hh - ll;
    if (!std::isfinite(d) || !std::isfinite(r)) return std::nullopt;
    auto d1 = d1_.push(d);
    auto r1 = r1_.push(r);
    if (!d1 || !r1) return std::nullopt;
    auto dd = d2_.push(*d1);
    auto rr = r2_.push(*r1);
    if (!dd || !rr) return std::nullopt;
    if (*rr > 0.0) last_ = 100.0 * *dd / (0.5 * *rr);
    return last_;
  }
  std::size_t warmup() const override { return warmup_; }

 private:
  Window<std::pair<double, double>> bars_;
  EmaSeed d1_;
  EmaSeed d2_;
  EmaSeed r1_;
  EmaSeed r2_;
  std::size_t warmup_;
  std::optional<double> last_;
};

}  // namespace

Built make_smi(Count range_period, Count first_smoothing, Count second_smoothing) {
  QUORVA_CHECK(check_period(range_period));
  QUORVA_CHECK(check_period(first_smoothing));
  QUORVA_CHECK(check_period(second_smoothing));
  return make<Smi>(range_period, first_smoothing, second_smoothing);
}

}  // namespace quorva::indicators
