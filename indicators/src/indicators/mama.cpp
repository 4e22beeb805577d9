// Mama and Fama: the MESA adaptive moving average and its following average. The cycle phase
// atan(Q1 / I1) (degrees) of the homodyne estimator sets alpha = max(fast / max(previous phase -
// phase, 1), slow); mama = (1 - alpha) mama + alpha x, fama = (1 - alpha / 2) fama +
// (alpha / 2) mama. Both averages start from the weighted smooth of the 4th to 6th closes, adapt
// from the 19th close and are published from the 33rd.
#include <array>
#include <cmath>
#include <optional>

#include "core/homodyne_cycle.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class MesaEngine {
 public:
  MesaEngine(double fast, double slow) : fast_(fast), slow_(slow) {}

  // Feeds a finite close; true when (mama, fama) are published for this step.
  bool push(double x) {
    ++count_;
    const auto stage = cycle_.push(x);
    const std::size_t held = cycle_.prices().size();
    if (held < 4) return false;
    if (held < 7) {
      mama_ = fama_ = HomodyneCycle::smooth_of(cycle_.prices());
      return false;
    }
    if (stage != HomodyneCycle::Stage::Full) return false;
    const double i1 = cycle_.i1();
    double phase = phase_;
    if (std::fabs(i1) > HomodyneCycle::kEps)
      phase = std::atan(cycle_.q1() / i1) * HomodyneCycle::kRadToDeg;
    const double delta = std::max(phase_ - phase, 1.0);
    phase_ = phase;
    const double alpha = std::max(fast_ / delta, slow_);
    mama_ = (1.0 - alpha) * mama_ + alpha * x;
    fama_ = (1.0 - 0.5 * alpha) * fama_ + 0.5 * alpha * mama_;
    return count_ > 32;
  }

  double mama() const { return mama_; }
  double fama() const { return fama_; }

 private:
  HomodyneCycle cycle_;
  double fast_;
  double slow_;
  double phase_ = 0.0;
  double mama_ = 0.0;
  double fama_ = 0.0;
  std::size_t count_ = 0;
};

class Mama final : public CloseSeries<Mama> {
 public:
  Mama(double fast, double slow) : engine_(fast, slow) {}

  std::optional<double> step(double x) {
    if (!engine_.push(x)) return std::nullopt;
    outs_[0].value = engine_.mama();
    outs_[1].value = engine_.fama();
    return engine_.mama();
  }
  std::size_t warmup() const override { return 33; }
  std::span<const Output> outputs() const override { return outs_; }

 private:
  MesaEngine engine_;
  std::array<Output, 2> outs_{{{"mama", 0.0}, {"fama", 0.0}}};
};

class Fama final : public CloseSeries<Fama> {
 public:
  Fama(double fast, double slow) : engine_(fast, slow) {}

  std::optional<double> step(double x) {
    if (!engine_.push(x)) return std::nullopt;
    return engine_.fama();
  }
  std::size_t warmup() const override { return 33; }

 private:
  MesaEngine engine_;
};

std::optional<IndicatorError> check_limits(double fast, double slow) {
  if (0.0 < slow && slow <= fast && fast <= 1.0) return std::nullopt;
  return IndicatorError::invalid_period(
      "fast_limit, slow_limit must satisfy 0 < slow_limit <= fast_limit <= 1");
}

}  // namespace

Built make_mama(Real fast_limit, Real slow_limit) {
  QUORVA_CHECK(check_limits(fast_limit, slow_limit));
  return make<Mama>(fast_limit, slow_limit);
}

Built make_fama(Real fast_limit, Real slow_limit) {
  QUORVA_CHECK(check_limits(fast_limit, slow_limit));
  return make<Fama>(fast_limit, slow_limit);
}

}  // namespace quorva::indicators
