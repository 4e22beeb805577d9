// ConnorsRsi: the mean of three 0-100 parts: the RSI of the close, the RSI of the up/down
// streak length, and the percent rank of the one-step return among the last `rank period`
// returns (the current one included). A previous close of 0 counts as a return of 0.
#include <algorithm>

#include "core/rsi_state.hpp"
#include "core/series.hpp"
#include "core/window.hpp"

namespace quorva::indicators {

namespace {

class ConnorsRsi final : public CloseSeries<ConnorsRsi> {
 public:
  ConnorsRsi(std::size_t rsi_period, std::size_t streak_period, std::size_t rank_period)
      : rsi_(rsi_period),
        streak_rsi_(streak_period),
        returns_(rank_period),
        warmup_(std::max({rsi_period + 1, streak_period + 2, rank_period + 1})) {}

  std::optional<double> step(double x) {
    auto r = rsi_.push(x);
    if (!has_prev_) {
      prev_ = x;
      has_prev_ = true;
      return std::nullopt;
    }
    if (x > prev_) {
      streak_ = std::max(streak_, 0.0) + 1.0;
    } else if (x < prev_) {
      streak_ = std::min(streak_, 0.0) - 1.0;
    } else {
      streak_ = 0.0;
    }
    auto s = streak_rsi_.push(streak_);
    const double ret = prev_ == 0.0 ? 0.0 : x / prev_ - 1.0;
    prev_ = x;
    returns_.push(ret);
    if (!r || !s || !returns_.full()) return std::nullopt;
    std::size_t below = 0;
    returns_.for_each([&](double v) {
      if (v < ret) ++below;
    });
    const double rank =
        100.0 * static_cast<double>(below) / static_cast<double>(returns_.capacity());
    return (*r + *s + rank) / 3.0;
  }
  std::size_t warmup() const override { return warmup_; }

 private:
  RsiState rsi_;
  RsiState streak_rsi_;
  Window<double> returns_;
  std::size_t warmup_;
  bool has_prev_ = false;
  double prev_ = 0.0;
  double streak_ = 0.0;
};

}  // namespace

Built make_connors_rsi(Count rsi_period, Count streak_period, Count rank_period) {
  QUORVA_CHECK(check_period(rsi_period));
  QUORVA_CHECK(check_period(streak_period));
  QUORVA_CHECK(check_period(rank_period));
  return make<ConnorsRsi>(rsi_period, streak_period, rank_period);
}

}  // namespace quorva::indicators
