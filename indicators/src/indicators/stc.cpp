// Stc: the Schaff trend cycle, a doubly stochastic-smoothed MACD line. Each stage takes the
// stochastic %K of its input over `cycle` values (0 when the range is empty) and smooths it
// with f = f + factor * (k - f), starting from the first k.
#include <algorithm>
#include <cmath>

#include "core/series.hpp"
#include "core/smoothing.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class StochStage {
 public:
  StochStage(std::size_t cycle, double factor) : window_(cycle), factor_(factor) {}

  std::optional<double> push(double v) {
    window_.push(v);
    if (!window_.full()) return std::nullopt;
    double hi = -1.7976931348623157e308;
    double lo = 1.7976931348623157e308;
    window_.for_each([&](double w) {
      hi = std::max(hi, w);
      lo = std::min(lo, w);
    });
    const double k = hi <= lo ? 0.0 : 100.0 * (v - lo) / (hi - lo);
    if (!started_) {
      f_ = k;
      started_ = true;
    } else {
      f_ = f_ + factor_ * (k - f_);
    }
    return f_;
  }

 private:
  Window<double> window_;
  double factor_;
  bool started_ = false;
  double f_ = 0.0;
};

class Stc final : public CloseSeries<Stc> {
 public:
  Stc(std::size_t fast, std::size_t slow, std::size_t cycle, double factor)
      : fast_(fast),
        slow_(slow),
        first_(cycle, factor),
        second_(cycle, factor),
        warmup_(slow + 2 * cycle - 2) {}

  std::optional<double> step(double x) {
    auto f = fast_.push(x);
    auto s = slow_.push(x);
    if (!f || !s) return std::nullopt;
    auto f1 = first_.push(*f - *s);
    if (!f1) return std::nullopt;
    return second_.push(*f1);
  }
  std::size_t warmup() const override { return warmup_; }

 private:
  EmaSeed fast_;
  EmaSeed slow_;
  StochStage first_;
  StochStage second_;
  std::size_t warmup_;
};

}  // namespace

Built make_stc(Count fast, Count slow, Count cycle, Real factor) {
  QUORVA_CHECK(check_period(fast));
  QUORVA_CHECK(check_period(slow));
  QUORVA_CHECK(check_period(cycle));
  if (!(fast < slow))
    return Err{IndicatorError::invalid_period("STC fast period must be strictly less than slow")};
  if (!std::isfinite(factor) || !(factor > 0.0 && factor <= 1.0))
    return Err{IndicatorError::invalid_period("STC factor must be a finite value in (0, 1]")};
  return make<Stc>(fast, slow, cycle, factor);
}

}  // namespace quorva::indicators
