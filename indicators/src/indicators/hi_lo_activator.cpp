// HiLoActivator: the Gann high-low activator. Means of the last n highs and lows (running sums,
// re-summed exactly every n updates); the close breaking above the previous bar's high mean turns
// the state long (value: the previous low mean), breaking below the previous low mean turns it
// short (value: the previous high mean). The state starts short.
#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class HiLoActivator final : public BarSeries<HiLoActivator> {
 public:
  explicit HiLoActivator(std::size_t n) : n_(n), highs_(n), lows_(n) {}

  std::optional<double> step(const Candle& bar) {
    if (auto old = highs_.push(bar.high)) sum_high_ -= *old;
    if (auto old = lows_.push(bar.low)) sum_low_ -= *old;
    sum_high_ += bar.high;
    sum_low_ += bar.low;
    if (++since_ == n_) {
      since_ = 0;
      sum_high_ = sum_low_ = 0.0;
      highs_.for_each([&](double v) { sum_high_ += v; });
      lows_.for_each([&](double v) { sum_low_ += v; });
    }
    if (!highs_.full()) return std::nullopt;
    const double dn = static_cast<double>(n_);
    const double ah = sum_high_ / dn;
    const double al = sum_low_ / dn;
    std::optional<double> out;
    if (have_prev_) {
      if (bar.close > prev_high_) {
        long_ = true;
      } else if (bar.close < prev_low_) {
        long_ = false;
      }
      out = long_ ? prev_low_ : prev_high_;
    }
    have_prev_ = true;
    prev_high_ = ah;
    prev_low_ = al;
    return out;
  }

  std::size_t warmup() const override { return n_ + 1; }

 private:
  std::size_t n_;
  Window<double> highs_;
  Window<double> lows_;
  double sum_high_ = 0.0;
  double sum_low_ = 0.0;
  std::size_t since_ = 0;
  bool have_prev_ = false;
  bool long_ = false;
  double prev_high_ = 0.0;
  double prev_low_ = 0.0;
};

}  // namespace

Built make_hi_lo_activator(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<HiLoActivator>(period);
}

}  // namespace quorva::indicators
