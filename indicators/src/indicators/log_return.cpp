// LogReturn: the log return over `period` steps, ln(x / close `period` steps ago). Only closes
// above 0 are accepted; any other close is skipped like a non-finite one.
#include <cmath>

#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class LogReturn final : public CloseSeries<LogReturn> {
 public:
  explicit LogReturn(std::size_t period) : window_(period + 1) {}

  std::optional<double> step(double x) {
    if (!(x > 0.0)) return std::nullopt;
    window_.push(x);
    if (!window_.full()) return std::nullopt;
    return std::log(x / window_.oldest());
  }
  std::size_t warmup() const override { return window_.capacity(); }

 private:
  Window<double> window_;
};

}  // namespace

Built make_log_return(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<LogReturn>(period);
}

}  // namespace quorva::indicators
