// Tii: the trend intensity index. Over the last `deviation period` deviations of the close from
// its SMA, the share of the positive parts in all magnitudes, in percent (50 when all are 0).
// A running sum whose window holds no non-zero term is set to exactly 0.
#include <algorithm>

#include "core/series.hpp"
#include "core/smoothing.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class Tii final : public CloseSeries<Tii> {
 public:
  Tii(std::size_t ma_period, std::size_t dev_period)
      : sma_(ma_period), devs_(dev_period), warmup_(ma_period + dev_period - 1) {}

  std::optional<double> step(double x) {
    auto s = sma_.push(x);
    if (!s) return std::nullopt;
    const double d = x - *s;
    if (auto old = devs_.push(d)) remove(*old);
    add(d);
    if (!devs_.full()) return std::nullopt;
    const double total = sp_ + sn_;
    if (total == 0.0) return 50.0;
    return std::min(100.0 * sp_ / total, 100.0);
  }
  std::size_t warmup() const override { return warmup_; }

 private:
  void add(double d) {
    if (d > 0.0) {
      sp_ += d;
      ++pos_;
    } else if (d < 0.0) {
      sn_ += -d;
      ++neg_;
    }
  }
  void remove(double d) {
    if (d > 0.0) {
      sp_ -= d;
      if (--pos_ == 0) sp_ = 0.0;
    } else if (d < 0.0) {
      sn_ -= -d;
      if (--neg_ == 0) sn_ = 0.0;
    }
  }

  SmaState sma_;
  Window<double> devs_;
  std::size_t warmup_;
  double sp_ = 0.0;
  double sn_ = 0.0;
  std::size_t pos_ = 0;
  std::size_t neg_ = 0;
};

}  // namespace

Built make_tii(Count ma_period, Count deviation_period) {
  QUORVA_CHECK(check_period(ma_period));
  QUORVA_CHECK(check_period(deviation_period));
  return make<Tii>(ma_period, deviation_period);
}

}  // namespace quorva::indicators
