// Coppock: the WMA of the sum of two rates of change (each 0 when its base close is 0).
#include <algorithm>

#include "core/series.hpp"
#include "core/window.hpp"
#include "core/wma_state.hpp"

namespace quorva::indicators {

namespace {

// Turns each close into the sum of two percent rates of change, each against an earlier close and
// 0 when that base close is 0, and feeds that sum to a weighted moving average; nothing comes out
// until the close window is full.
double roc(double x, double base) { return base == 0.0 ? 0.0 : (x - base) / base * 100.0; }

class Coppock final : public CloseSeries<Coppock> {
 public:
  // The window keeps max(roc1, roc2) + 1 closes so the older base close is still held: with
  // periods 14 and 11 it holds 15 closes, the first sum comes at close 15, and with a WMA of 10
  // the warmup is 14 + 10 = 24.
  Coppock(std::size_t roc1, std::size_t roc2, std::size_t wma)
      : closes_(std::max(roc1, roc2) + 1),
        roc1_(roc1),
        roc2_(roc2),
        wma_(wma),
        warmup_(std::max(roc1, roc2) + wma) {}

  std::optional<double> step(double x) {
    closes_.push(x);
    if (!closes_.full()) return std::nullopt;
    return wma_.push(roc(x, closes_.back(roc1_)) + roc(x, closes_.back(roc2_)));
  }
  std::size_t warmup() const override { return warmup_; }

 private:
  Window<double> closes_;
  std::size_t roc1_;
  std::size_t roc2_;
  WmaState wma_;
  std::size_t warmup_;
};

}  // namespace

Built make_coppock(Count roc_period_1, Count roc_period_2, Count wma_period) {
  QUORVA_CHECK(check_period(roc_period_1));
  QUORVA_CHECK(check_period(roc_period_2));
  QUORVA_CHECK(check_period(wma_period));
  return make<Coppock>(roc_period_1, roc_period_2, wma_period);
}

}  // namespace quorva::indicators
