// Inertia(regression period, vigour period): the least-squares line value at the newest point
// of the relative-vigour series (sum of close - open over sum of high - low across the vigour
// period, the previous ratio repeated while the range sum is not positive), fitted over the
// last `regression period` ratios. First value at bar regression + vigour - 1.
//
// The line fit keeps a window with running sums around a shift K, re-centred exactly every
// `period` updates: slope m = (n S_iy - Sx S_y) / D, intercept b = K + (S_y - Sx m) / n,
// value (n - 1) m + b.
#include "core/series.hpp"
#include "core/window.hpp"
#include "core/window_sums.hpp"

namespace quorva::indicators {

namespace {

class LineFit {
 public:
  explicit LineFit(std::size_t period)
      : window_(period),
        period_(period),
        n_(static_cast<double>(period)),
        sx_(n_ * (n_ - 1.0) / 2.0),
        d_(n_ * (2.0 * n_ - 1.0) * n_ * (n_ - 1.0) / 6.0 - sx_ * sx_) {}

  std::optional<double> push(double y) {
    if (window_.full()) {
      const double o = window_.oldest() - k_;
      s_iy_ = s_iy_ - s_y_ + o;
      s_y_ -= o;
      s_yy_ -= o * o;
    }
    if (!k_set_) {
      k_ = y;
      k_set_ = true;
    }
    const double a = static_cast<double>(window_.full() ? period_ - 1 : window_.size());
    window_.push(y);
    const double yk = y - k_;
    s_y_ += yk;
    s_iy_ += a * yk;
    s_yy_ += yk * yk;
    if (++since_ == period_) recentre();
    if (!window_.full()) return std::nullopt;
    const double m = (n_ * s_iy_ - sx_ * s_y_) / d_;
    const double b = k_ + (s_y_ - sx_ * m) / n_;
    return (n_ - 1.0) * m + b;
  }

 private:
  void recentre() {
    double sum = 0.0;
    window_.for_each([&](double v) { sum += v; });
    k_ = sum / static_cast<double>(window_.size());
    s_y_ = s_iy_ = s_yy_ = 0.0;
    double i = 0.0;
    window_.for_each([&](double v) {
      const double yk = v - k_;
      s_y_ += yk;
      s_iy_ += i * yk;
      s_yy_ += yk * yk;
      i += 1.0;
    });
    since_ = 0;
  }

  Window<double> window_;
  std::size_t period_;
  double n_;
  double sx_;
  double d_;
  bool k_set_ = false;
  double k_ = 0.0;
  double s_y_ = 0.0;
  double s_iy_ = 0.0;
  double s_yy_ = 0.0;
  std::size_t since_ = 0;
};

class Inertia final : public BarSeries<Inertia> {
 public:
  Inertia(std::size_t regression, std::size_t vigour)
      : vigour_(vigour), fit_(regression), warmup_(regression + vigour - 1) {}

  std::optional<double> step(const Candle& bar) {
    vigour_.push({bar.close - bar.open, bar.high - bar.low});
    if (!vigour_.full()) return std::nullopt;
    if (vigour_.sum(1) > 0.0) {
      ratio_ = vigour_.sum(0) / vigour_.sum(1);
    } else if (!ratio_) {
      return std::nullopt;
    }
    return fit_.push(*ratio_);
  }
  std::size_t warmup() const override { return warmup_; }

 private:
  WindowSums<2> vigour_;
  LineFit fit_;
  std::size_t warmup_;
  std::optional<double> ratio_;
};

}  // namespace

Built make_inertia(Count regression_period, Count vigour_period) {
  QUORVA_CHECK(check_period(regression_period));
  if (regression_period < 2) {
    return Err{IndicatorError::invalid_period("linear regression needs period >= 2")};
  }
  QUORVA_CHECK(check_period(vigour_period));
  return make<Inertia>(regression_period, vigour_period);
}

}  // namespace quorva::indicators
