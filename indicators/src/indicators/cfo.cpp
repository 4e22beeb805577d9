// Cfo: the Chande forecast oscillator, the close's distance from the least-squares line's
// fitted value at the newest close, in percent of the close. A close of 0 repeats the previous
// result (nothing before the first). With a window of one close the fit is the close itself.
#include <cmath>

#include "core/series.hpp"
#include "core/window.hpp"
#include "registry/factories.hpp"

namespace quorva::indicators {

namespace {

// Least-squares line over the last n closes at positions 0 (oldest) to n - 1, from running
// sums of y' = y - K, i * y' and y'^2 around a shift K. The sums are recomputed exactly around
// the window mean every n updates.
class LinearFit {
 public:
  explicit LinearFit(std::size_t n)
      : window_(n),
        n_(static_cast<double>(n)),
        sx_(static_cast<double>(n) * (static_cast<double>(n) - 1.0) / 2.0),
        d_(static_cast<double>(n) * (2.0 * static_cast<double>(n) - 1.0) * static_cast<double>(n) *
               (static_cast<double>(n) - 1.0) / 6.0 -
           sx_ * sx_) {}

  // Adds x; the fitted value at the newest position once the window is full.
  std::optional<double> push(double x) {
    if (window_.full()) {
      const double o = window_.oldest() - k_;
      s_iy_ = s_iy_ - s_y_ + o;
      s_y_ -= o;
      s_yy_ -= o * o;
    }
    if (!k_set_) {
      k_ = x;
      k_set_ = true;
    }
    window_.push(x);
    const double a = static_cast<double>(window_.size() - 1);
    const double xs = x - k_;
    s_y_ += xs;
    s_iy_ += a * xs;
    s_yy_ += xs * xs;
    if (++since_ == window_.capacity()) {
      recentre();
      since_ = 0;
    }
    if (!window_.full()) return std::nullopt;
    if (window_.capacity() == 1) return x;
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
      const double ys = v - k_;
      s_y_ += ys;
      s_iy_ += i * ys;
      s_yy_ += ys * ys;
      i += 1.0;
    });
  }

  Window<double> window_;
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

class Cfo final : public CloseSeries<Cfo> {
 public:
  explicit Cfo(std::size_t period) : fit_(period), period_(period) {}

  std::optional<double> step(double x) {
    auto f = fit_.push(x);
    if (!f) return std::nullopt;
    if (x == 0.0) return last_;
    last_ = (x - *f) * 100.0 / x;
    return last_;
  }
  std::size_t warmup() const override { return period_; }

 private:
  LinearFit fit_;
  std::size_t period_;
  std::optional<double> last_;
};

}  // namespace

Built make_cfo(const Params& p) {
  QUORVA_CHECK(check_period(p.count(0)));
  return make<Cfo>(p.count(0));
}

}  // namespace quorva::indicators
