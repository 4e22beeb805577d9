// AutocorrelationPeriodogram: the dominant cycle period, from the spectrum of the autocorrelation
// of the roofing-filtered close.
// Filter: the two-pole high-pass for the max period followed by the two-pole smoother for the min
// period, run from the first close; a window keeps the last max + 3 filtered values (f_k is k
// steps back). Once it is full, every close:
// 1. For each lag L in 3..max, the Pearson correlation over the averaging length M = 3 of f_k
//    with f_(L+k), k = 0..2: (M Sxy - Sx Sy) / sqrt((M Sxx - Sx^2)(M Syy - Sy^2)); a lag whose
//    denominator is not above 0 keeps its previous correlation (from 0).
// 2. For each period P in min..max: cos part = sum over L = 3..max of corr_L cos(2 pi L / P), sine
//    part likewise; sq = cos part^2 + sine part^2; power R_P = 0.2 sq^2 + 0.8 R_P (from 0).
// 3. The peak power decays (max power = 0.995 max power, from 0) and rises to the largest R_P;
//    relative power = R_P / max power (0 while max power is 0).
// 4. Dominant cycle = sum P rel_P / sum rel_P over the periods whose relative power is at least
//    0.5, kept from the previous close when there is none (from 0), then clamped to [min, max].
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/highpass_state.hpp"
#include "core/series.hpp"
#include "core/two_pole_state.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

constexpr std::size_t kAvgLength = 3;
// The cosine and sine tables are kept while they stay below this many entries each; larger
// spans compute the same angles on the fly.
constexpr std::size_t kMaxTable = std::size_t{1} << 20;

class AutocorrelationPeriodogram final : public CloseSeries<AutocorrelationPeriodogram> {
 public:
  AutocorrelationPeriodogram(std::size_t min_period, std::size_t max_period)
      : min_(min_period),
        max_(max_period),
        hp_(max_period),
        ss_(min_period),
        w_(max_period + kAvgLength) {}

  std::optional<double> step(double x) {
    w_.push(ss_.step(hp_.step(x)));
    if (!w_.full()) return std::nullopt;
    if (corr_.empty()) build_tables();
    correlate();
    double max_power = 0.995 * max_power_;
    const bool tabled = !cos_.empty();
    std::size_t t = 0;
    for (std::size_t p = min_; p <= max_; ++p) {
      double cos_part = 0.0;
      double sin_part = 0.0;
      for (std::size_t lag = kAvgLength; lag <= max_; ++lag, ++t) {
        const double c = tabled ? cos_[t] : std::cos(angle(lag, p));
        const double s = tabled ? sin_[t] : std::sin(angle(lag, p));
        cos_part += corr_[lag] * c;
        sin_part += corr_[lag] * s;
      }
      const double sq = cos_part * cos_part + sin_part * sin_part;
      double& r = power_[p - min_];
      r = 0.2 * sq * sq + 0.8 * r;
      max_power = std::max(max_power, r);
    }
    max_power_ = max_power;
    double spx = 0.0;
    double sp = 0.0;
    for (std::size_t p = min_; p <= max_; ++p) {
      const double rel = max_power_ > 0.0 ? power_[p - min_] / max_power_ : 0.0;
      if (rel >= 0.5) {
        spx += static_cast<double>(p) * rel;
        sp += rel;
      }
    }
    if (sp != 0.0) dominant_ = spx / sp;
    dominant_ = std::clamp(dominant_, static_cast<double>(min_), static_cast<double>(max_));
    return dominant_;
  }
  std::size_t warmup() const override { return max_ + kAvgLength; }

 private:
  static double angle(std::size_t lag, std::size_t p) {
    return 2.0 * std::numbers::pi * static_cast<double>(lag) / static_cast<double>(p);
  }

  // Sized when the window first fills, so a huge declared span costs only the values it holds.
  void build_tables() {
    corr_.assign(max_ + 1, 0.0);
    power_.assign(max_ - min_ + 1, 0.0);
    const std::size_t entries = (max_ - min_ + 1) * (max_ - kAvgLength + 1);
    if (entries <= kMaxTable) {
      cos_.reserve(entries);
      sin_.reserve(entries);
      for (std::size_t p = min_; p <= max_; ++p) {
        for (std::size_t lag = kAvgLength; lag <= max_; ++lag) {
          const double a = angle(lag, p);
          cos_.push_back(std::cos(a));
          sin_.push_back(std::sin(a));
        }
      }
    }
  }

  void correlate() {
    const double m = static_cast<double>(kAvgLength);
    for (std::size_t lag = kAvgLength; lag <= max_; ++lag) {
      double sx = 0.0, sy = 0.0, sxx = 0.0, syy = 0.0, sxy = 0.0;
      for (std::size_t k = 0; k < kAvgLength; ++k) {
        const double xv = w_.back(k);
        const double yv = w_.back(lag + k);
        sx += xv;
        sy += yv;
        sxx += xv * xv;
        sxy += xv * yv;
        syy += yv * yv;
      }
      const double den = (m * sxx - sx * sx) * (m * syy - sy * sy);
      if (den > 0.0) corr_[lag] = (m * sxy - sx * sy) / std::sqrt(den);
    }
  }

  std::size_t min_;
  std::size_t max_;
  HighpassState hp_;
  TwoPoleSmoother ss_;
  Window<double> w_;
  std::vector<double> corr_;   // by lag; lags below the averaging length stay unused
  std::vector<double> power_;  // smoothed power by period, min..max
  std::vector<double> cos_;
  std::vector<double> sin_;
  double max_power_ = 0.0;
  double dominant_ = 0.0;
};

}  // namespace

Built make_autocorrelation_periodogram(Count min_period, Count max_period) {
  QUORVA_CHECK(check_period(min_period));
  QUORVA_CHECK(check_period(max_period));
  if (!(kAvgLength < min_period && min_period < max_period)) {
    return Err{IndicatorError::invalid_period(
        "autocorrelation periodogram needs AvgLength < min_period < max_period")};
  }
  return make<AutocorrelationPeriodogram>(min_period, max_period);
}

}  // namespace quorva::indicators
