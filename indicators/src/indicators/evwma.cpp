// Evwma: the elastic volume-weighted average. With V the volume of the last `period` bars,
// each bar moves the average to (v x c + (V - v) x previous) / V; the first value starts from
// the bar's own close, and while V is not positive the previous value (or the close) stands.
#include "core/series.hpp"
#include "core/window_sums.hpp"

namespace quorva::indicators {

namespace {

class Evwma final : public BarSeries<Evwma> {
 public:
  explicit Evwma(std::size_t period) : volumes_(period) {}

  std::optional<double> step(const Candle& bar) {
    volumes_.push({bar.volume});
    if (!volumes_.full()) return std::nullopt;
    const double c = bar.close;
    const double v = bar.volume;
    const double big_v = volumes_.sum();
    const double p = last_ ? *last_ : c;
    if (big_v > 0.0) {
      last_ = (v * c + (big_v - v) * p) / big_v;
    } else if (!last_) {
      last_ = c;
    }
    return last_;
  }
  std::size_t warmup() const override { return volumes_.period(); }

 private:
  WindowSums<1> volumes_;
  std::optional<double> last_;
};

}  // namespace

Built make_evwma(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<Evwma>(period);
}

}  // namespace quorva::indicators
