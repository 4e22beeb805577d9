// TdRiskLevel: risk levels from runs of closes. Each close is compared with the close a bars ago.
// A run of lower closes tracks its lowest bar and that bar's true range (a new low replaces it
// only when strictly lower); once the run counts r bars, buy risk = tracked low - its true range.
// A run of higher closes mirrors this: sell risk = tracked high + its true range. An equal close
// ends both runs. The true range uses the previous valid bar's close (h - l on the first bar),
// also during the fill. Nothing is yielded before a risk level exists; afterwards the value is the
// buy risk (NaN while unset), with outputs buy_risk and sell_risk (NaN while unset).
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "core/series.hpp"
#include "core/true_range.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class TdRiskLevel final : public BarSeries<TdRiskLevel> {
 public:
  TdRiskLevel(std::size_t a, std::uint64_t r) : closes_(a), r_(r) {}

  std::optional<double> step(const Candle& bar) {
    const double tr = tr_.push(bar);
    const double c = bar.close;
    if (!closes_.full()) {
      closes_.push(c);
      return std::nullopt;
    }
    const double ref = closes_.oldest();
    closes_.push(c);
    if (c < ref) {
      if (!down_tracked_ || bar.low < low_) {
        low_ = bar.low;
        low_tr_ = tr;
      }
      down_tracked_ = true;
      down_ = std::min(down_ + 1, r_);
      up_tracked_ = false;
      up_ = 0;
      if (down_ == r_) buy_risk_ = low_ - low_tr_;
    } else if (c > ref) {
      if (!up_tracked_ || bar.high > high_) {
        high_ = bar.high;
        high_tr_ = tr;
      }
      up_tracked_ = true;
      up_ = std::min(up_ + 1, r_);
      down_tracked_ = false;
      down_ = 0;
      if (up_ == r_) sell_risk_ = high_ + high_tr_;
    } else {
      down_tracked_ = up_tracked_ = false;
      down_ = up_ = 0;
    }
    if (!buy_risk_ && !sell_risk_) return std::nullopt;
    outs_[0].value = buy_risk_.value_or(kNaN);
    outs_[1].value = sell_risk_.value_or(kNaN);
    return outs_[0].value;
  }
  std::span<const Output> outputs() const override { return outs_; }
  std::size_t warmup() const override { return closes_.capacity() + 1; }

 private:
  Window<double> closes_;
  TrueRangeState tr_;
  std::uint64_t r_;
  std::uint64_t down_ = 0;
  std::uint64_t up_ = 0;
  bool down_tracked_ = false;
  bool up_tracked_ = false;
  double low_ = 0.0;
  double low_tr_ = 0.0;
  double high_ = 0.0;
  double high_tr_ = 0.0;
  std::optional<double> buy_risk_;
  std::optional<double> sell_risk_;
  std::array<Output, 2> outs_{{{"buy_risk", 0.0}, {"sell_risk", 0.0}}};
};

}  // namespace

Built make_td_risk_level(Count lookback, Count run_length) {
  QUORVA_CHECK(check_period(lookback));
  if (run_length == 0) return Err{IndicatorError::zero_period()};
  return make<TdRiskLevel>(lookback, run_length);
}

}  // namespace quorva::indicators
