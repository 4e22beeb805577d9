// Tsf and TsfOscillator: the least-squares line through the last `period` closes extended one
// step ahead, and the close's distance from that forecast in percent of the close.
#include "core/lin_reg_state.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class Tsf final : public CloseSeries<Tsf> {
 public:
  explicit Tsf(std::size_t period) : fit_(period) {}

  std::optional<double> step(double x) {
    fit_.push(x);
    if (!fit_.full()) return std::nullopt;
    const double m = fit_.slope();
    return fit_.n() * m + fit_.intercept(m);
  }
  void run_finite(const ColumnBlock& b, std::size_t from, std::size_t to) {
    run_fit(fit_, b, from, to, [this](double k, double sy, double siy) {
      const double m = fit_.slope_of(sy, siy);
      return fit_.n() * m + fit_.intercept_of(k, sy, m);
    });
  }
  std::size_t warmup() const override { return fit_.window().capacity(); }

 private:
  LinRegState fit_;
};

// A close of 0 leaves the percentage undefined: the previous result is repeated, and nothing is
// yielded when there is none yet.
class TsfOscillator final : public CloseSeries<TsfOscillator> {
 public:
  explicit TsfOscillator(std::size_t period) : fit_(period) {}

  std::optional<double> step(double x) {
    fit_.push(x);
    if (!fit_.full()) return std::nullopt;
    if (x == 0.0) return last_;
    const double m = fit_.slope();
    const double f = fit_.n() * m + fit_.intercept(m);
    last_ = (x - f) * 100.0 / x;
    return last_;
  }
  std::size_t warmup() const override { return fit_.window().capacity(); }

 private:
  LinRegState fit_;
  std::optional<double> last_;
};

}  // namespace

Built make_tsf(Count period) {
  QUORVA_CHECK(check_period(period));
  if (period < 2) {
    return Err{IndicatorError::invalid_period("time series forecast needs period >= 2")};
  }
  return make<Tsf>(period);
}

Built make_tsf_oscillator(Count period) {
  QUORVA_CHECK(check_period(period));
  if (period < 2) {
    return Err{IndicatorError::invalid_period("TSF oscillator needs period >= 2")};
  }
  return make<TsfOscillator>(period);
}

}  // namespace quorva::indicators
