// NewPriceLines: counts consecutive new price lines, a line being a close above (below) the
// previous line's close; `count` consecutive rising lines set the state to +1, `count`
// consecutive falling lines set it to -1, and the state persists until the opposite run
// completes (0 before the first completed run). An unchanged close draws no line. The first
// close is the first line.
#include "core/series.hpp"

namespace quorva::indicators {

namespace {

class NewPriceLines final : public BarSeries<NewPriceLines> {
 public:
  explicit NewPriceLines(std::uint64_t count) : count_(count) {}

  std::optional<double> step(const Candle& bar) {
    const double c = bar.close;
    if (!seeded_) {
      seeded_ = true;
      last_ = c;
      return std::nullopt;
    }
    if (c > last_) {
      run_ = run_ > 0 ? run_ + 1 : 1;
      last_ = c;
    } else if (c < last_) {
      run_ = run_ < 0 ? run_ - 1 : -1;
      last_ = c;
    }
    const auto need = static_cast<std::int64_t>(count_);
    if (run_ >= need) state_ = 1.0;
    if (run_ <= -need) state_ = -1.0;
    return state_;
  }

  std::size_t warmup() const override { return 2; }

 private:
  std::uint64_t count_;
  bool seeded_ = false;
  double last_ = 0.0;
  std::int64_t run_ = 0;
  double state_ = 0.0;
};

}  // namespace

Built make_new_price_lines(Count lines) {
  QUORVA_CHECK(check_period(lines));
  if (lines < 2) {
    return Err{IndicatorError::invalid_period("new price lines count must be >= 2")};
  }
  return make<NewPriceLines>(lines);
}

}  // namespace quorva::indicators
