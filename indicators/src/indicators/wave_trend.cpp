// WaveTrend: ap = (h + l + c) / 3 (a bar whose ap is not finite is skipped); esa = EMA(a) of ap;
// d = EMA(a) of |ap - esa|; ci = (ap - esa) / (0.015 d) when d > 16 eps max(|esa|, 1), else 0
// (a non-finite ci stops the step); wt1 = EMA(b) of ci; wt2 = SMA(g) of wt1. All EMAs are
// seeded with the mean of their first inputs. Yields wt1 once wt2 exists (outputs wt1, wt2).
#include <algorithm>
#include <array>
#include <cmath>

#include "core/series.hpp"
#include "core/smoothing.hpp"
#include "core/sum_ring.hpp"

namespace quorva::indicators {

namespace {

class WaveTrend final : public BarSeries<WaveTrend> {
 public:
  WaveTrend(std::size_t a, std::size_t b, std::size_t g)
      : esa_(a), dev_(a), wt1_(b), wt2_(g), warmup_(2 * a + b + g - 3) {}

  std::optional<double> step(const Candle& bar) {
    const double ap = (bar.high + bar.low + bar.close) / 3.0;
    if (!std::isfinite(ap)) return std::nullopt;
    auto esa = esa_.push(ap);
    if (!esa) return std::nullopt;
    auto d = dev_.push(std::fabs(ap - *esa));
    if (!d) return std::nullopt;
    constexpr double kTiny = 16.0 * 2.220446049250313e-16;
    const double ci =
        *d > kTiny * std::max(std::fabs(*esa), 1.0) ? (ap - *esa) / (0.015 * *d) : 0.0;
    if (!std::isfinite(ci)) return std::nullopt;
    auto wt1 = wt1_.push(ci);
    if (!wt1) return std::nullopt;
    wt2_.push(*wt1);
    auto wt2 = wt2_.mean();
    if (!wt2) return std::nullopt;
    outs_[0].value = *wt1;
    outs_[1].value = *wt2;
    return *wt1;
  }
  std::span<const Output> outputs() const override { return outs_; }
  std::size_t warmup() const override { return warmup_; }

 private:
  EmaSeed esa_;
  EmaSeed dev_;
  EmaSeed wt1_;
  SumRing wt2_;
  std::size_t warmup_;
  std::array<Output, 2> outs_{{{"wt1", 0.0}, {"wt2", 0.0}}};
};

}  // namespace

Built make_wave_trend(Count channel, Count average, Count signal) {
  QUORVA_CHECK(check_period(channel));
  QUORVA_CHECK(check_period(average));
  QUORVA_CHECK(check_period(signal));
  return make<WaveTrend>(channel, average, signal);
}

}  // namespace quorva::indicators
