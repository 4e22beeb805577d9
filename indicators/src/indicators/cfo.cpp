// Cfo: the Chande forecast oscillator, the close's distance from the least-squares line's
// fitted value at the newest close, in percent of the close. A close of 0 repeats the previous
// result (nothing before the first). A window of one close has no slope (the fit's denominator
// is 0): the fit is the close itself and the value 0.
#include "core/lin_reg_state.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class Cfo final : public CloseSeries<Cfo> {
 public:
  explicit Cfo(std::size_t period) : fit_(period) {}

  std::optional<double> step(double x) {
    fit_.push(x);
    if (!fit_.full()) return std::nullopt;
    if (x == 0.0) return last_;
    double f = x;
    if (fit_.window().capacity() > 1) {
      const double m = fit_.slope();
      f = (fit_.n() - 1.0) * m + fit_.intercept(m);
    }
    last_ = (x - f) * 100.0 / x;
    return last_;
  }
  std::size_t warmup() const override { return fit_.window().capacity(); }

 private:
  LinRegState fit_;
  std::optional<double> last_;
};

}  // namespace

Built make_cfo(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<Cfo>(period);
}

}  // namespace quorva::indicators
