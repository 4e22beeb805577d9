// Trendflex: how far the smoothed close lies above its last `period` values, in units of its
// own running root mean square: sum = (sum over i = 1..n of (f - f_i)) / n, f_i i steps back.
// f is the two-pole smoother of the close for `period` (first two closes passed through); a window
// keeps the last period + 1 values of f, so the first value comes at close period + 1.
// ms = 0.04 sum^2 + 0.96 ms (from 0); value sum / sqrt(ms) when ms > 0, else 0.
#include <cmath>

#include "core/series.hpp"
#include "core/two_pole_state.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class Trendflex final : public CloseSeries<Trendflex> {
 public:
  explicit Trendflex(std::size_t period) : ss_(period), w_(period + 1), n_(period) {}

  std::optional<double> step(double x) {
    const double f = ss_.step(x);
    w_.push(f);
    if (!w_.full()) return std::nullopt;
    const double dn = static_cast<double>(n_);
    double sum = 0.0;
    for (std::size_t i = 1; i <= n_; ++i) sum += f - w_.back(i);
    sum = sum / dn;
    ms_ = 0.04 * sum * sum + 0.96 * ms_;
    if (!(ms_ > 0.0)) return 0.0;
    return sum / std::sqrt(ms_);
  }
  std::size_t warmup() const override { return n_ + 1; }

 private:
  TwoPoleSmoother ss_;
  Window<double> w_;
  std::size_t n_;
  double ms_ = 0.0;
};

}  // namespace

Built make_trendflex(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<Trendflex>(period);
}

}  // namespace quorva::indicators
