// Trix: the one-step percentage change of a triple EMA cascade; the first triple-smoothed value
// is only remembered. A previous value of 0 gives 0.
#include "core/ema_cascade.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class Trix final : public CloseSeries<Trix> {
 public:
  explicit Trix(std::size_t period) : ema_(period), period_(period) {}

  std::optional<double> step(double x) {
    if (!ema_.push(x)) return std::nullopt;
    const double e3 = ema_.value(2);
    if (!has_prev_) {
      prev_ = e3;
      has_prev_ = true;
      return std::nullopt;
    }
    const double prev = prev_;
    prev_ = e3;
    if (prev == 0.0) return 0.0;
    return (e3 - prev) * 100.0 / prev;
  }
  std::size_t warmup() const override { return 3 * period_ - 1; }

 private:
  EmaCascade<3> ema_;
  std::size_t period_;
  bool has_prev_ = false;
  double prev_ = 0.0;
};

}  // namespace

Built make_trix(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<Trix>(period);
}

}  // namespace quorva::indicators
