// TdSetup: the setup count alone. Each close is compared with the close a bars ago: a lower close
// adds to the buy count (capped at m) and clears the sell count, a higher close the reverse, an
// equal close clears both. Yields +buy count, -sell count or 0 from the (a + 1)-th valid bar.
#include <algorithm>
#include <cstdint>

#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class TdSetup final : public BarSeries<TdSetup> {
 public:
  TdSetup(std::size_t a, std::uint64_t m) : closes_(a), m_(m) {}

  std::optional<double> step(const Candle& bar) {
    const double c = bar.close;
    if (!closes_.full()) {
      closes_.push(c);
      return std::nullopt;
    }
    const double ref = closes_.oldest();
    if (c < ref) {
      buy_ = std::min(buy_ + 1, m_);
      sell_ = 0;
    } else if (c > ref) {
      sell_ = std::min(sell_ + 1, m_);
      buy_ = 0;
    } else {
      buy_ = 0;
      sell_ = 0;
    }
    closes_.push(c);
    if (buy_ > 0) return static_cast<double>(buy_);
    if (sell_ > 0) return -static_cast<double>(sell_);
    return 0.0;
  }
  std::size_t warmup() const override { return closes_.capacity() + 1; }

 private:
  Window<double> closes_;
  std::uint64_t m_;
  std::uint64_t buy_ = 0;
  std::uint64_t sell_ = 0;
};

}  // namespace

Built make_td_setup(Count lookback, Count setup_target) {
  QUORVA_CHECK(check_period(lookback));
  if (setup_target == 0) return Err{IndicatorError::zero_period()};
  return make<TdSetup>(lookback, setup_target);
}

}  // namespace quorva::indicators
