// WinRate: the share of the last `period` returns that are above 0 (a zero return is no
// win).
#include "core/return_window.hpp"
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class WinRate final : public CloseSeries<WinRate> {
 public:
  explicit WinRate(std::size_t period) : w_(period) {}

  std::optional<double> step(double r) {
    w_.push(r);
    if (!w_.full()) return std::nullopt;
    return static_cast<double>(w_.gain_count()) / static_cast<double>(w_.size());
  }
  std::size_t warmup() const override { return w_.window().capacity(); }

 private:
  ReturnWindow w_;
};

}  // namespace

Built make_win_rate(Count period) {
  QUORVA_CHECK(check_period(period));
  return make<WinRate>(period);
}

}  // namespace quorva::indicators
