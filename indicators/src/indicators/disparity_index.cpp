// DisparityIndex: the close's distance from its SMA in percent of the SMA (0 when it is 0).
#include "core/series.hpp"
#include "core/smoothing.hpp"

namespace quorva::indicators {

namespace {

class DisparityIndex final : public CloseSeries<DisparityIndex> {
 public:
  explicit DisparityIndex(std::size_t period) : sma_(period), period_(period) {}

  std::optional<double> step(double x) {
    auto s = sma_.push(x);
    if (!s) return std::nullopt;
    if (*s == 0.0) return 0.0;
    return (x - *s) * 100.0 / *s;
  }
  std::size_t warmup() const override { return period_; }

 private:
  SmaState sma_;
  std::size_t period_;
};

}  // namespace

Built make_disparity_index(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<DisparityIndex>(period);
}

}  // namespace quorva::indicators
